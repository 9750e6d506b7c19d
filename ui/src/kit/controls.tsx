// The kit's simple controls: each renders plain elements with its style block's classes.
import type {
  ButtonHTMLAttributes,
  ChangeEvent,
  MouseEvent,
  ReactNode,
  Ref,
  SelectHTMLAttributes,
} from "react";
import { lookupMessage } from "../messages/lookup";
import { cx } from "./classes";
import { Icon, type IconName } from "./icons";
import { useOpenLink } from "./linkOpener";

export function Spinner({
  size = "small",
  label = lookupMessage("spinner.label"),
}: {
  size?: "small" | "large";
  /** Null: no label, and the spinner is hidden from assistive technology. */
  label?: string | null;
}) {
  const className = cx("spinner", size === "large" && "spinner--large");
  if (label === null || label === "") return <span className={className} aria-hidden="true" />;
  return <span className={className} role="status" aria-label={label} />;
}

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

/** With a reason the content is wrapped and the reason becomes its hover title. */
export function Explained({ reason, children }: { reason?: string | null; children?: ReactNode }) {
  if (reason === undefined || reason === null || reason === "") return <>{children}</>;
  return (
    <span className="explained" title={reason}>
      {children}
    </span>
  );
}

export function EmptyState({
  title,
  body,
  action,
}: {
  title: ReactNode;
  body?: ReactNode;
  action?: ReactNode;
}) {
  return (
    <div className="empty-state">
      <p className="empty-state__title">{title}</p>
      {body ? <p className="empty-state__body">{body}</p> : null}
      {action ? <div className="empty-state__action">{action}</div> : null}
    </div>
  );
}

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

/** The strip of the title-bar inset; it moves the window. */
export function Titlebar() {
  return <div className="titlebar" data-yut-drag-region="" />;
}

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

export function SearchField({
  id,
  label,
  value,
  onChange,
  disabled,
}: {
  id: string;
  label: string;
  value: string;
  onChange: (value: string) => void;
  disabled?: boolean;
}) {
  return (
    <div className="search-field">
      <label className="visually-hidden" htmlFor={id}>
        {label}
      </label>
      <input
        id={id}
        className="search-field__input"
        type="search"
        placeholder={label}
        value={value}
        disabled={disabled}
        onChange={(event: ChangeEvent<HTMLInputElement>) => onChange(event.target.value)}
      />
    </div>
  );
}

export interface SelectOption {
  value: string;
  label: string;
  disabled?: boolean;
}

export interface SelectProps extends SelectHTMLAttributes<HTMLSelectElement> {
  options: readonly SelectOption[];
}

export function Select({ options, className, ...rest }: SelectProps) {
  return (
    <span className={cx("select", className)}>
      <select {...rest} className="select__control">
        {options.map((option) => (
          <option key={option.value} value={option.value} disabled={option.disabled}>
            {option.label}
          </option>
        ))}
      </select>
      <Icon name="chevron-down" className="select__chevron" />
    </span>
  );
}

export type ChipTone = "success" | "neutral" | "danger" | "hollow";

export function StateChip({ tone, children }: { tone: ChipTone; children?: ReactNode }) {
  return (
    <span className={cx("state-chip", `state-chip--${tone}`)}>
      <span className="state-chip__dot" aria-hidden="true" />
      {children}
    </span>
  );
}
