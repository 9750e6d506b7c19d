// The stroke icon set: 24 by 24 drawings in the current text colour, hidden from assistive
// technology (the control that holds an icon carries the name).
import type { ReactNode } from "react";
import { cx } from "./classes";

const STRIKE = <path d="M3 3l18 18" />;
const FOLDER = (
  <path d="M3 6.5A1.5 1.5 0 0 1 4.5 5h4.4l2 2.5h8.6A1.5 1.5 0 0 1 21 9v9.5a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 1.5 0 0 1 3 18.5z" />
);
const EYE = (
  <>
    <path d="M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12z" />
    <circle cx="12" cy="12" r="3" />
  </>
);
const PLUG = (
  <>
    <path d="M9 3v4.5M15 3v4.5" />
    <path d="M6.5 7.5h11v3a5.5 5.5 0 0 1-11 0z" />
    <path d="M12 16v5" />
  </>
);
const SIGNAL = (
  <>
    <path d="M5 10a10 10 0 0 1 14 0" />
    <path d="M8.5 13.5a5 5 0 0 1 7 0" />
    <path d="M12 17.5h.01" />
  </>
);

const glyphs = {
  check: <path d="M5 12.5l4.5 4.5L19 7.5" />,
  "check-circle": (
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="M8 12.5l3 3 5-6" />
    </>
  ),
  warning: (
    <>
      <path d="M10.3 4.2L2.6 17.5a2 2 0 0 0 1.7 3h15.4a2 2 0 0 0 1.7-3L13.7 4.2a2 2 0 0 0-3.4 0z" />
      <path d="M12 9.5v4" />
      <path d="M12 17h.01" />
    </>
  ),
  clock: (
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="M12 7v5l3.5 2" />
    </>
  ),
  alert: (
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="M12 7.5v5" />
      <path d="M12 16.5h.01" />
    </>
  ),
  offline: (
    <>
      {SIGNAL}
      {STRIKE}
    </>
  ),
  "chevron-down": <path d="M6 9l6 6 6-6" />,
  close: <path d="M6 6l12 12M18 6L6 18" />,
  ring: <circle cx="12" cy="12" r="8" />,
  more: (
    <g fill="currentColor" stroke="none">
      <circle cx="5" cy="12" r="1.8" />
      <circle cx="12" cy="12" r="1.8" />
      <circle cx="19" cy="12" r="1.8" />
    </g>
  ),
  terminal: (
    <>
      <rect x="3" y="4" width="18" height="16" rx="2" />
      <path d="M7 9l3 3-3 3" />
      <path d="M12.5 15h4.5" />
    </>
  ),
  folder: FOLDER,
  pulse: <path d="M3 12h4l2.5-6 5 12 2.5-6h4" />,
  layers: (
    <>
      <path d="M12 4l9 4.5-9 4.5-9-4.5z" />
      <path d="M3 13.5l9 4.5 9-4.5" />
    </>
  ),
  card: (
    <>
      <rect x="3" y="5.5" width="18" height="13" rx="2" />
      <path d="M3 10h18" />
      <path d="M7 15h3" />
    </>
  ),
  bars: <path d="M6 20v-6M12 20V5M18 20v-10" />,
  info: (
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="M12 11v5.5" />
      <path d="M12 7.5h.01" />
    </>
  ),
  back: (
    <>
      <path d="M19 12H5" />
      <path d="M11 6l-6 6 6 6" />
    </>
  ),
  collapse: <path d="M11 7l-5 5 5 5M18 7l-5 5 5 5" />,
  expand: <path d="M6 7l5 5-5 5M13 7l5 5-5 5" />,
  user: (
    <>
      <circle cx="12" cy="8" r="4" />
      <path d="M4.5 20a7.5 7.5 0 0 1 15 0" />
    </>
  ),
  plus: <path d="M12 5v14M5 12h14" />,
  copy: (
    <>
      <rect x="8.5" y="8.5" width="12" height="12" rx="2.5" />
      <path d="M15.5 8.5V6A2.5 2.5 0 0 0 13 3.5H6A2.5 2.5 0 0 0 3.5 6v7A2.5 2.5 0 0 0 6 15.5h2.5" />
    </>
  ),
  refresh: (
    <>
      <path d="M20 12a8 8 0 1 1-2.34-5.66" />
      <path d="M20 3.5V8h-4.5" />
    </>
  ),
  eye: EYE,
  "eye-off": (
    <>
      {EYE}
      {STRIKE}
    </>
  ),
  trash: (
    <>
      <path d="M4 7h16" />
      <path d="M9.5 7V4.5h5V7" />
      <path d="M6 7l1 13h10l1-13" />
      <path d="M10 11v5.5M14 11v5.5" />
    </>
  ),
  play: <path d="M7 4.5v15l12-7.5z" />,
  plug: PLUG,
  unplug: (
    <>
      {PLUG}
      {STRIKE}
    </>
  ),
  wrench: (
    <path d="M14.5 3.5a5 5 0 0 0-4.3 7.1L3.5 17.3v3.2h3.2l6.7-6.7a5 5 0 0 0 7.1-4.3l-3 3-3-.8-.8-3z" />
  ),
  swap: (
    <>
      <path d="M4 8h15" />
      <path d="M15 4l4 4-4 4" />
      <path d="M20 16H5" />
      <path d="M9 12l-4 4 4 4" />
    </>
  ),
  pin: (
    <>
      <path d="M8.5 3.5h7" />
      <path d="M10 3.5v5.5L6.5 13h11L14 9V3.5" />
      <path d="M12 13v7.5" />
    </>
  ),
  download: (
    <>
      <path d="M12 4v11" />
      <path d="M7 10.5l5 5 5-5" />
      <path d="M5 20h14" />
    </>
  ),
  external: (
    <>
      <path d="M13.5 4H20v6.5" />
      <path d="M20 4l-9 9" />
      <path d="M18 14v4.5a1.5 1.5 0 0 1-1.5 1.5h-11A1.5 1.5 0 0 1 4 18.5v-11A1.5 1.5 0 0 1 5.5 6H10" />
    </>
  ),
  window: (
    <>
      <rect x="3" y="4" width="18" height="16" rx="2" />
      <path d="M3 9h18" />
      <path d="M6.5 6.5h.01M9.5 6.5h.01" />
    </>
  ),
  pencil: (
    <>
      <path d="M16.5 3.5l4 4L8 20H4v-4z" />
      <path d="M14 6l4 4" />
    </>
  ),
  "log-out": (
    <>
      <path d="M10 4H5.5A1.5 1.5 0 0 0 4 5.5v13A1.5 1.5 0 0 0 5.5 20H10" />
      <path d="M10 12h10" />
      <path d="M16 8l4 4-4 4" />
    </>
  ),
  gauge: (
    <>
      <path d="M4.2 17.5a9 9 0 1 1 15.6 0" />
      <path d="M12 14.5l4-5" />
      <circle cx="12" cy="14.5" r="1" />
    </>
  ),
  "folder-plus": (
    <>
      {FOLDER}
      <path d="M12 10.5v6M9 13.5h6" />
    </>
  ),
  power: (
    <>
      <path d="M12 3v8" />
      <path d="M6.3 7a8 8 0 1 0 11.4 0" />
    </>
  ),
  route: (
    <>
      <circle cx="5.5" cy="18" r="2.5" />
      <circle cx="18.5" cy="6" r="2.5" />
      <path d="M8 18h8a3 3 0 0 0 0-6H8a3 3 0 0 1 0-6h8" />
    </>
  ),
  key: (
    <>
      <circle cx="7.5" cy="15.5" r="4" />
      <path d="M10.5 12.5L20 3" />
      <path d="M16.5 6.5l3 3M14 9l2 2" />
    </>
  ),
  gear: (
    <>
      <path d="M18.78 9.58L21.31 10.11L21.31 13.89L18.78 14.42L18.51 15.08L19.92 17.25L17.25 19.92L15.08 18.51L14.42 18.78L13.89 21.31L10.11 21.31L9.58 18.78L8.92 18.51L6.75 19.92L4.08 17.25L5.49 15.08L5.22 14.42L2.69 13.89L2.69 10.11L5.22 9.58L5.49 8.92L4.08 6.75L6.75 4.08L8.92 5.49L9.58 5.22L10.11 2.69L13.89 2.69L14.42 5.22L15.08 5.49L17.25 4.08L19.92 6.75L18.51 8.92z" />
      <circle cx="12" cy="12" r="3" />
    </>
  ),
} satisfies Record<string, ReactNode>;

export type IconName = keyof typeof glyphs;

export const ICON_NAMES = Object.keys(glyphs) as IconName[];

/** The two glyphs drawn with a heavier line. */
const HEAVY: ReadonlySet<IconName> = new Set<IconName>(["check", "ring"]);

export interface IconProps {
  name: IconName;
  /** Pixels, square; 16 unless given. */
  size?: number;
  className?: string;
}

export function Icon({ name, size = 16, className }: IconProps) {
  return (
    <svg
      className={cx("icon", className)}
      data-icon={name}
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={HEAVY.has(name) ? 3 : 2}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {glyphs[name]}
    </svg>
  );
}
