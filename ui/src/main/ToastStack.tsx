import { Toasts } from "../kit/Toasts";
import type { AppState } from "../state/appState";
import { useActions, useAppSelector } from "../state/bindings";

const toastsOf = (state: AppState) => state.toasts;

/** The window's toasts, always present beside the screens. */
export function ToastStack() {
  const toasts = useAppSelector(toastsOf);
  const { dismissToast } = useActions();
  return <Toasts toasts={toasts} onDismiss={dismissToast} />;
}
