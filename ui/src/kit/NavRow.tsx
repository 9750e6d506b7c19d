import type { ReactNode } from "react";
import { cx } from "./classes";
import { OpenerLink } from "./OpenerLink";
import { navRowTitle } from "./navRowTitle";

export type NavTone = "neutral" | "success" | "warning";

export interface NavRowProps {
  label: string;
  detail?: ReactNode;
  icon?: ReactNode;
  status?: string;
  tone?: NavTone;
  /** How the status shows: as text (default), as a small dot, or as an action link. */
  mark?: "text" | "dot" | "action";
  accessory?: ReactNode;
  hint?: string;
  dimmed?: boolean;
  current?: boolean;
  compact?: boolean;
  disabled?: boolean;
  onClick?: () => void;
  /** With an address the row opens it in the default browser. */
  address?: string;
}

export function NavRow({
  label,
  detail,
  icon,
  status,
  tone = "neutral",
  mark = "text",
  accessory,
  hint,
  dimmed = false,
  current = false,
  compact = false,
  disabled = false,
  onClick,
  address,
}: NavRowProps) {
  const hasStatus = status !== undefined && status !== "";
  let statusElement: ReactNode = null;
  if (hasStatus && mark === "dot") {
    statusElement = (
      <span className="nav-row__dot" role="img" aria-label={status} title={hint ?? status} />
    );
  } else if (hasStatus && compact) {
    statusElement = <span className="visually-hidden">{status}</span>;
  } else if (hasStatus) {
    statusElement = (
      <span
        className={cx(
          "nav-row__status",
          `tone--${tone}`,
          mark === "action" && "nav-row__status--action",
        )}
      >
        {status}
      </span>
    );
  }
  const labelElement =
    detail && !compact ? (
      <span className="nav-row__text">
        <span className="nav-row__label">{label}</span>
        <span className="nav-row__detail">{detail}</span>
      </span>
    ) : (
      <span className={compact ? "visually-hidden" : "nav-row__label"}>{label}</span>
    );
  const content = (
    <>
      {icon ? <span className="nav-row__icon">{icon}</span> : null}
      {labelElement}
      {statusElement}
      {accessory && !compact ? <span className="nav-row__accessory">{accessory}</span> : null}
    </>
  );
  const className = cx(
    "nav-row",
    current && "nav-row--current",
    dimmed && "nav-row--dimmed",
    compact && "nav-row--compact",
  );
  const title = navRowTitle(label, compact, hint, hasStatus ? status : undefined);
  if (address !== undefined) {
    return (
      <OpenerLink address={address} className={className} {...(title ? { title } : {})}>
        {content}
      </OpenerLink>
    );
  }
  return (
    <button
      type="button"
      className={className}
      title={title}
      aria-current={current ? "page" : undefined}
      disabled={disabled}
      onClick={onClick}
    >
      {content}
    </button>
  );
}
