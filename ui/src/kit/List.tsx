// A bordered list of rows, each with its title, detail and actions.
import type { ReactNode } from "react";
import { cx } from "./classes";

export function ListBox({ className, children }: { className?: string; children?: ReactNode }) {
  return <div className={cx("list-box", className)}>{children}</div>;
}

export interface ListRowProps {
  icon?: ReactNode;
  title?: ReactNode;
  detail?: ReactNode;
  /** The detail in the code font, selectable. */
  mono?: boolean;
  note?: ReactNode;
  actions?: ReactNode;
  /** Fills a full-width area under the row. */
  below?: ReactNode;
  /** Row actions show only while the row is hovered or holds the focus. */
  reveal?: boolean;
  className?: string;
}

export function ListRow({
  icon,
  title,
  detail,
  mono = false,
  note,
  actions,
  below,
  reveal = false,
  className,
}: ListRowProps) {
  const hasText = Boolean(title) || Boolean(detail) || Boolean(note);
  return (
    <div className={cx("list-row", icon ? "list-row--icon" : null, reveal && "reveals", className)}>
      {icon ? <span className="list-row__icon">{icon}</span> : null}
      {hasText ? (
        <div className="list-row__text">
          {title ? <div className="list-row__title">{title}</div> : null}
          {detail ? (
            <div className={cx("list-row__detail", mono && "mono selectable")}>{detail}</div>
          ) : null}
          {note ? <div className="list-row__note">{note}</div> : null}
        </div>
      ) : null}
      {actions}
      {below ? <div className="list-row__below">{below}</div> : null}
    </div>
  );
}

export function RowActions({ children }: { children?: ReactNode }) {
  return <div className="row-actions">{children}</div>;
}
