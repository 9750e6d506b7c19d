import { useId, type ReactNode } from "react";
import { cx } from "./classes";
import type { Logo, SvgDrawing } from "./logos";

/** The drawing's own shapes. The markup is one of our bundled files, never outside text. */
function Markup({ drawing }: { drawing: SvgDrawing }) {
  return <g dangerouslySetInnerHTML={{ __html: drawing.markup }} />;
}

/** The drawing placed and scaled inside its parent drawing. */
function Drawing({
  drawing,
  ...place
}: {
  drawing: SvgDrawing;
  x?: number;
  y?: number;
  size: number;
}) {
  return (
    <svg x={place.x} y={place.y} width={place.size} height={place.size} viewBox={drawing.viewBox}>
      <Markup drawing={drawing} />
    </svg>
  );
}

/**
 * A logo as its table says it is drawn: as is, cut out of the text colour (so it follows the
 * theme), or on the logo plate. Without a size, the class sizes it.
 */
export function LogoGlyph({
  logo,
  size,
  className,
}: {
  logo: Logo;
  size?: number;
  className?: string;
}) {
  const maskId = `logo-mask-${useId().replace(/[^A-Za-z0-9_-]/g, "")}`;
  const { drawing, drawn } = logo;
  const frame = (viewBox: string, content: ReactNode) => (
    <svg
      className={cx("logo-glyph", drawn !== "image" && `logo-glyph--${drawn}`, className)}
      width={size}
      height={size}
      viewBox={viewBox}
      aria-hidden="true"
    >
      {content}
    </svg>
  );
  if (drawn === "image") return frame(drawing.viewBox, <Markup drawing={drawing} />);
  if (drawn === "mask") {
    return frame(
      "0 0 24 24",
      <>
        <mask id={maskId} className="logo-glyph__mask">
          <Drawing drawing={drawing} size={24} />
        </mask>
        <rect width="24" height="24" fill="currentColor" mask={`url(#${maskId})`} />
      </>,
    );
  }
  return frame(
    "0 0 100 100",
    <>
      <rect className="logo-glyph__plate" width="100" height="100" rx="22" />
      <Drawing drawing={drawing} x={12} y={12} size={76} />
    </>,
  );
}
