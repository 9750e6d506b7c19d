// React's view of the update machine.
import { useSyncExternalStore } from "react";
import { currentRelease, type UpdateController, type UpdateState } from "./update";

export function useUpdateState(controller: UpdateController): UpdateState {
  const { subscribe, getSnapshot } = controller.machine;
  return useSyncExternalStore(subscribe, getSnapshot, getSnapshot);
}

/** Whether the rails show their update badge: while the machine holds a release. */
export function useUpdateAvailable(controller: UpdateController): boolean {
  return currentRelease(useUpdateState(controller)) !== null;
}
