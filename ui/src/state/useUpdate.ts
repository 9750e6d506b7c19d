// React's view of the update machine.
import { useSyncExternalStore } from "react";
import { currentRelease, type UpdateController, type UpdateState } from "./update";

export function useUpdateState(controller: UpdateController): UpdateState {
  const { subscribe, getSnapshot } = controller.machine;
  return useSyncExternalStore(subscribe, getSnapshot, getSnapshot);
}

/**
 * Whether the rails show their update badge: while the machine holds a release. The window's root
 * reads it, so it renders again only when the answer changes, not at every step of a check.
 */
export function useUpdateAvailable(controller: UpdateController): boolean {
  const { subscribe, getSnapshot } = controller.machine;
  const available = () => currentRelease(getSnapshot()) !== null;
  return useSyncExternalStore(subscribe, available, available);
}
