import { cx } from "./classes";
import { brandLogos, type BrandLogoKind } from "./logos";

/** The width and height a viewBox gives, the drawing's own size before the class scales it. */
function sizeOf(viewBox: string): { width?: number; height?: number } {
  const [, , width, height] = viewBox.split(/[\s,]+/).map(Number);
  return { width, height };
}

/**
 * The application's wordmark or mark, drawn inline in both themes' forms; the style sheet shows the
 * one of the current theme. Named by `label`, or hidden from assistive technology without one.
 */
export function BrandLogo({
  kind,
  label,
  className,
}: {
  kind: BrandLogoKind;
  label?: string;
  className?: string;
}) {
  const named =
    label === undefined ? { "aria-hidden": true } : { role: "img", "aria-label": label };
  return (
    <>
      {(["light", "dark"] as const).map((theme) => {
        const drawing = brandLogos[kind][theme];
        return (
          <svg
            key={theme}
            className={cx("brand-logo", `brand-logo--${theme}`, className)}
            viewBox={drawing.viewBox}
            {...sizeOf(drawing.viewBox)}
            {...named}
            // Our own bundled drawing files, never outside text.
            dangerouslySetInnerHTML={{ __html: drawing.markup }}
          />
        );
      })}
    </>
  );
}
