import { useId } from "react";
import { cx } from "./classes";
import type { Logo, SvgDrawing } from "./logos";

/** The drawing itself, placed and scaled inside its parent drawing. */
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
    <svg
      x={place.x}
      y={place.y}
      width={place.size}
      height={place.size}
      viewBox={drawing.viewBox}
      // Our own bundled drawing files, never outside text.
      dangerouslySetInnerHTML={{ __html: drawing.markup }}
    />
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
  if (drawn === "image") {
    return (
      <svg
        className={cx("logo-glyph", className)}
        width={size}
        height={size}
        viewBox={drawing.viewBox}
        aria-hidden="true"
        dangerouslySetInnerHTML={{ __html: drawing.markup }}
      />
    );
  }
  if (drawn === "mask") {
    return (
      <svg
        className={cx("logo-glyph", "logo-glyph--mask", className)}
        width={size}
        height={size}
        viewBox="0 0 24 24"
        aria-hidden="true"
      >
        <mask id={maskId} className="logo-glyph__mask">
          <Drawing drawing={drawing} size={24} />
        </mask>
        <rect width="24" height="24" fill="currentColor" mask={`url(#${maskId})`} />
      </svg>
    );
  }
  return (
    <svg
      className={cx("logo-glyph", "logo-glyph--plate", className)}
      width={size}
      height={size}
      viewBox="0 0 100 100"
      aria-hidden="true"
    >
      <rect className="logo-glyph__plate" width="100" height="100" rx="22" />
      <Drawing drawing={drawing} x={12} y={12} size={76} />
    </svg>
  );
}
