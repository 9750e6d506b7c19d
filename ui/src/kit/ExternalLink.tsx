// A link to an outside address, looking like a link or, with a variant, a button.
import type { ReactNode } from "react";
import { cx } from "./classes";
import { Icon, type IconName } from "./icons";
import { buttonClass, type ButtonVariant } from "./Button";
import { OpenerLink } from "./OpenerLink";

export interface ExternalLinkProps {
  address: string;
  /** With a variant the link looks like a button. */
  variant?: ButtonVariant;
  icon?: IconName;
  className?: string;
  children?: ReactNode;
  "aria-label"?: string;
}

export function ExternalLink({
  address,
  variant,
  icon,
  className,
  children,
  ...rest
}: ExternalLinkProps) {
  return (
    <OpenerLink
      {...rest}
      address={address}
      className={cx(variant === undefined ? "link" : buttonClass(variant), className)}
    >
      {icon ? <Icon name={icon} /> : null}
      {children}
    </OpenerLink>
  );
}
