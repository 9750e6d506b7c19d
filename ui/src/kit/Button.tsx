// The kit's button: a variant, a size, an icon, and a busy state that shows a spinner.
import type { ButtonHTMLAttributes, Ref } from "react";
import { cx } from "./classes";
import { Icon, type IconName } from "./icons";
import { Spinner } from "./Spinner";

export type ButtonVariant = "default" | "primary" | "danger" | "quiet";

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: "small";
  busy?: boolean;
  icon?: IconName;
  ref?: Ref<HTMLButtonElement>;
}

export function buttonClass(variant: ButtonVariant = "default", size?: "small"): string {
  return cx("button", variant !== "default" && `button--${variant}`, size && `button--${size}`);
}

export function Button({
  variant = "default",
  size,
  busy = false,
  icon,
  type = "button",
  disabled,
  className,
  children,
  ...rest
}: ButtonProps) {
  return (
    <button
      {...rest}
      type={type}
      className={cx(buttonClass(variant, size), className)}
      disabled={disabled === true || busy}
      aria-busy={busy || undefined}
    >
      {busy ? <Spinner label={null} /> : icon ? <Icon name={icon} /> : null}
      {children}
    </button>
  );
}
