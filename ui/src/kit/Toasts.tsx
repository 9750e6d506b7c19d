import { useEffect } from "react";
import { lookupMessage } from "../messages/lookup";
import type { Toast } from "../messages/toast";
import { cx } from "./classes";
import { Button } from "./Button";
import { Icon } from "./icons";
import { IconButton } from "./IconButton";

/** How long a toast stays by itself; one with an action stays longer to give time to use it. */
export const TOAST_MS = 5_000;
export const TOAST_WITH_ACTION_MS = 9_000;

/** How long a toast stays, or null for a lasting one. */
export function toastDuration(toast: Toast): number | null {
  if (toast.lasting === true) return null;
  return toast.action ? TOAST_WITH_ACTION_MS : TOAST_MS;
}

function ToastItem({ toast, onDismiss }: { toast: Toast; onDismiss: (id: number) => void }) {
  const duration = toastDuration(toast);
  const { id } = toast;
  useEffect(() => {
    if (duration === null) return undefined;
    const timer = setTimeout(() => onDismiss(id), duration);
    return () => clearTimeout(timer);
  }, [id, duration, onDismiss]);
  const action = toast.action;
  return (
    <div className={cx("toast", `toast--${toast.tone}`)}>
      <Icon
        name={toast.tone === "success" ? "check" : "warning"}
        size={18}
        className="toast__icon"
      />
      <span className="toast__message">{toast.message}</span>
      {action ? (
        <Button
          variant="quiet"
          size="small"
          onClick={() => {
            onDismiss(id);
            action.run();
          }}
        >
          {action.label}
        </Button>
      ) : null}
      <IconButton
        icon="close"
        size="small"
        label={lookupMessage("action.close")}
        onClick={() => onDismiss(id)}
      />
    </div>
  );
}

export function Toasts({
  toasts,
  onDismiss,
}: {
  toasts: readonly Toast[];
  onDismiss: (id: number) => void;
}) {
  return (
    <div className="toasts" role="status" aria-live="polite">
      {toasts.map((toast) => (
        <ToastItem key={toast.id} toast={toast} onDismiss={onDismiss} />
      ))}
    </div>
  );
}
