import type { ReactNode } from "react";
import { lookupMessage } from "../messages/lookup";
import { cx } from "./classes";
import { Icon, type IconName } from "./icons";
import { IconButton } from "./IconButton";

export type BannerTone = "neutral" | "warning" | "danger";

export interface BannerProps {
  tone?: BannerTone;
  icon?: IconName;
  title?: ReactNode;
  body?: ReactNode;
  detail?: string | null;
  action?: ReactNode;
}

export function Banner({ tone = "neutral", icon, title, body, detail, action }: BannerProps) {
  const glyph = icon ?? (tone === "warning" ? "warning" : "alert");
  const hasTitle = title !== undefined && title !== null && title !== "";
  const hasBody = body !== undefined && body !== null && body !== "";
  return (
    <div
      className={cx("banner", tone !== "neutral" && `banner--${tone}`)}
      role={tone === "danger" ? "alert" : "status"}
    >
      <Icon name={glyph} size={18} className="banner__icon" />
      <div className="banner__text">
        {hasTitle ? <strong className="banner__title">{title}</strong> : null}
        {hasTitle && hasBody ? " " : null}
        {hasBody ? <span className="banner__body">{body}</span> : null}
        {detail ? <pre className="banner__detail selectable">{detail}</pre> : null}
      </div>
      {action ? <div className="banner__action">{action}</div> : null}
    </div>
  );
}

/** A failure's message and detail, as the presentation words them. */
export interface FailureText {
  message: string;
  detail: string | null;
}

/** A failure as a danger banner: its message, its detail, and a retry when one is given. */
export function ErrorBanner({
  failure,
  title,
  onRetry,
  action,
}: {
  failure: FailureText;
  title?: string;
  onRetry?: () => void;
  action?: ReactNode;
}) {
  const { message, detail } = failure;
  const retry = onRetry ? (
    <IconButton icon="refresh" label={lookupMessage("action.retry")} onClick={onRetry} />
  ) : null;
  return (
    <Banner
      tone="danger"
      title={title ?? message}
      body={title === undefined ? undefined : message}
      detail={detail}
      action={
        retry || action ? (
          <>
            {retry}
            {action}
          </>
        ) : undefined
      }
    />
  );
}
