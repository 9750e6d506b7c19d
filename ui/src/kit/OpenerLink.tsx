import type { MouseEvent, ReactNode } from "react";
import { useOpenLink } from "./linkOpener";

/** A link whose activation goes to the https-only opener instead of the page. */
export function OpenerLink({
  address,
  className,
  children,
  ...rest
}: {
  address: string;
  className: string;
  children?: ReactNode;
  title?: string;
  "aria-label"?: string;
  "aria-current"?: "page";
}) {
  const open = useOpenLink();
  const onClick = (event: MouseEvent<HTMLAnchorElement>) => {
    event.preventDefault();
    open(address);
  };
  return (
    <a {...rest} href={address} className={className} onClick={onClick}>
      {children}
    </a>
  );
}
