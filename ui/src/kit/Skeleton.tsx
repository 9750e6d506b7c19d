// Grey bars standing in for content while it loads.
import { cx } from "./classes";

export function Skeleton({
  lines = 1,
  label,
  className,
}: {
  lines?: number;
  label: string;
  className?: string;
}) {
  const count = Math.max(Math.floor(lines), 1);
  return (
    <div className={cx("skeleton", className)} role="status">
      <span className="visually-hidden">{label}</span>
      {Array.from({ length: count }, (_, index) => (
        <span key={index} className="skeleton__bar" aria-hidden="true" />
      ))}
    </div>
  );
}
