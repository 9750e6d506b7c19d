// A titled section of a view.
import type { ReactNode } from "react";
import { cx } from "./classes";

export function Section({
  title,
  action,
  className,
  children,
}: {
  title: ReactNode;
  action?: ReactNode;
  className?: string;
  children?: ReactNode;
}) {
  return (
    <section className={cx("section", className)}>
      <h2 className="section__title">
        <span className="section__name">{title}</span>
        {action ? <span className="section__action">{action}</span> : null}
      </h2>
      {children}
    </section>
  );
}
