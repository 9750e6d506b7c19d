import { useId, type ButtonHTMLAttributes } from "react";
import { cx } from "./classes";
import { OpenerLink } from "./OpenerLink";
import { Spinner } from "./Spinner";
import { Icon, type IconName } from "./icons";
import { Tooltip } from "./Tooltip";

export type IconButtonVariant = "accent" | "danger";

export interface IconButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, "children"> {
  icon: IconName;
  label: string;
  /** Why the button cannot be used now; shown and read out in place of the label. */
  reason?: string | null;
  size?: "small";
  variant?: IconButtonVariant;
  busy?: boolean;
  pressed?: boolean;
  shortcut?: string | null;
  /** Ids of elements that describe the button. */
  describedBy?: string;
}

function iconButtonClass(size?: "small", variant?: IconButtonVariant, extra?: string): string {
  return cx(
    "icon-button",
    size && `icon-button--${size}`,
    variant && `icon-button--${variant}`,
    extra,
  );
}

export function IconButton({
  icon,
  label,
  reason,
  size,
  variant,
  busy = false,
  pressed,
  shortcut,
  describedBy,
  disabled,
  className,
  type = "button",
  ...rest
}: IconButtonProps) {
  const tipId = useId();
  const hasReason = reason !== undefined && reason !== null && reason !== "";
  const described = cx(describedBy, hasReason && tipId);
  return (
    <Tooltip
      text={hasReason ? reason : label}
      id={hasReason ? tipId : undefined}
      shortcut={hasReason ? null : shortcut}
    >
      <button
        {...rest}
        type={type}
        className={iconButtonClass(size, variant, className)}
        aria-label={shortcut ? `${label} ${shortcut}` : label}
        aria-describedby={described === "" ? undefined : described}
        aria-pressed={pressed}
        aria-busy={busy || undefined}
        disabled={disabled === true || busy}
      >
        {busy ? <Spinner label={null} /> : <Icon name={icon} size={size === "small" ? 14 : 16} />}
      </button>
    </Tooltip>
  );
}

export function IconLink({
  address,
  icon,
  label,
  size,
  variant,
}: {
  address: string;
  icon: IconName;
  label: string;
  size?: "small";
  variant?: IconButtonVariant;
}) {
  return (
    <Tooltip text={label}>
      <OpenerLink address={address} className={iconButtonClass(size, variant)} aria-label={label}>
        <Icon name={icon} size={size === "small" ? 14 : 16} />
      </OpenerLink>
    </Tooltip>
  );
}

/** One small note: the message, then a small retry button. */
export function QuietFailure({
  message,
  retryLabel,
  onRetry,
}: {
  message: string;
  retryLabel: string;
  onRetry: () => void;
}) {
  return (
    <p className="quiet-failure note">
      <span className="quiet-failure__message">{message}</span>
      <IconButton icon="refresh" label={retryLabel} size="small" onClick={onRetry} />
    </p>
  );
}
