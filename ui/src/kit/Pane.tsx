// A detail pane with its name, versions and actions.
import type { ReactNode } from "react";
import { cx } from "./classes";

export function Pane({
  header,
  labelledBy,
  className,
  children,
  after,
}: {
  header?: ReactNode;
  labelledBy?: string;
  className?: string;
  children?: ReactNode;
  after?: ReactNode;
}) {
  return (
    <main className={cx("pane", className)} aria-labelledby={labelledBy}>
      <header className="pane__header" data-yut-drag-region="deep">
        {header}
      </header>
      <div className="screen">{children}</div>
      {after}
    </main>
  );
}

export function PaneName({ id, children }: { id?: string; children?: ReactNode }) {
  return (
    <h1 className="pane__name" id={id}>
      {children}
    </h1>
  );
}

export function PaneVersions({ children }: { children?: ReactNode }) {
  return <div className="pane__versions">{children}</div>;
}

export function PaneActions({ children }: { children?: ReactNode }) {
  return <div className="pane__actions">{children}</div>;
}
