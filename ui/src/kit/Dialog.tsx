import {
  useEffect,
  useId,
  useRef,
  type KeyboardEvent,
  type MouseEvent,
  type ReactElement,
  type ReactNode,
} from "react";
import { createPortal } from "react-dom";
import { lookupMessage } from "../messages/lookup";
import { cx } from "./classes";
import { Button } from "./Button";
import { Explained } from "./Explained";
import { focusablesIn, nextFocus } from "./focusables";
import { Icon, type IconName } from "./icons";

/** An icon of the set, or a drawing of its own (an agent's icon). */
export type DialogIcon = IconName | ReactElement;

export interface DialogProps {
  title: ReactNode;
  description?: ReactNode;
  icon?: DialogIcon;
  children?: ReactNode;
  confirm?: ReactNode;
  cancelLabel?: string;
  /** Why cancelling is not possible now: the cancel button is disabled and says why. */
  cancelReason?: string | null;
  onCancel: () => void;
}

export function Dialog({
  title,
  description,
  icon,
  children,
  confirm,
  cancelLabel = lookupMessage("action.cancel"),
  cancelReason,
  onCancel,
}: DialogProps) {
  const box = useRef<HTMLDivElement>(null);
  const cancel = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  const descriptionId = useId();
  const plain = icon === undefined;
  const hasDescription = description !== undefined && description !== null && description !== "";
  const cancelDisabled = Boolean(cancelReason);

  useEffect(() => {
    const previous = document.activeElement;
    if (cancel.current !== null && !cancel.current.disabled) cancel.current.focus();
    else box.current?.focus();
    return () => {
      if (previous instanceof HTMLElement) previous.focus();
    };
  }, []);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === "Escape") {
      event.stopPropagation();
      onCancel();
      return;
    }
    if (event.key !== "Tab" || box.current === null) return;
    event.preventDefault();
    const target = nextFocus(focusablesIn(box.current), document.activeElement, event.shiftKey);
    target?.focus();
  };

  const onBackdropPress = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) onCancel();
  };

  const descriptionElement = hasDescription ? (
    <p className="dialog__description" id={descriptionId}>
      {description}
    </p>
  ) : null;
  const hasContent = children !== undefined && children !== null && children !== false;

  return createPortal(
    <div className={cx("dialog", plain && "dialog--plain")} onMouseDown={onBackdropPress}>
      <div
        ref={box}
        className="dialog__box"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={hasDescription ? descriptionId : undefined}
        tabIndex={-1}
        onKeyDown={onKeyDown}
      >
        <div className="dialog__header">
          {icon === undefined ? null : typeof icon === "string" ? (
            <Icon name={icon} size={20} className="dialog__icon" />
          ) : (
            <span className="dialog__icon">{icon}</span>
          )}
          <div className="dialog__heading">
            <h2 className="dialog__title" id={titleId}>
              {title}
            </h2>
            {plain ? null : descriptionElement}
          </div>
        </div>
        {hasContent || (plain && hasDescription) ? (
          <div className="dialog__content">
            {plain ? descriptionElement : null}
            {children}
          </div>
        ) : null}
        <div className="dialog__actions">
          <Explained reason={cancelReason}>
            <Button ref={cancel} disabled={cancelDisabled} onClick={onCancel}>
              {cancelLabel}
            </Button>
          </Explained>
          {confirm}
        </div>
      </div>
    </div>,
    document.body,
  );
}

export interface ConfirmPoint {
  title: ReactNode;
  body: ReactNode;
  warning?: boolean;
}

export interface ConfirmDialogProps {
  title: ReactNode;
  description?: ReactNode;
  icon?: DialogIcon;
  body?: ReactNode;
  points?: readonly ConfirmPoint[];
  children?: ReactNode;
  footnote?: ReactNode;
  confirmLabel: ReactNode;
  danger?: boolean;
  busy?: boolean;
  onConfirm: () => void;
  onCancel: () => void;
}

export function ConfirmDialog({
  title,
  description,
  icon,
  body,
  points,
  children,
  footnote,
  confirmLabel,
  danger = false,
  busy,
  onConfirm,
  onCancel,
}: ConfirmDialogProps) {
  const hasPoints = points !== undefined && points.length > 0;
  const content =
    body || hasPoints || children || footnote ? (
      <>
        {body ? <p className="dialog__body">{body}</p> : null}
        {hasPoints ? (
          <ul className="points">
            {points.map((point, index) => (
              <li
                key={index}
                className={cx("points__item", point.warning && "points__item--warning")}
              >
                <strong className="points__title">{point.title}</strong>
                <span className="points__body">{point.body}</span>
              </li>
            ))}
          </ul>
        ) : null}
        {children}
        {footnote ? <p className="note">{footnote}</p> : null}
      </>
    ) : undefined;
  return (
    <Dialog
      title={title}
      description={description}
      icon={icon}
      onCancel={onCancel}
      confirm={
        <Button variant={danger ? "danger" : "primary"} busy={busy} onClick={onConfirm}>
          {confirmLabel}
        </Button>
      }
    >
      {content}
    </Dialog>
  );
}
