// The main window's part in file watching: it registers the agents' configuration files with the
// shell when their set changes, and refreshes on the shell's change signal.
import type { Overview } from "../client/records";
import { logError } from "../messages/logger";
import type { Actions } from "./app";
import { watchedFiles } from "./appState";

/**
 * A function that registers a list of files only when its set differs from the last one sent; a
 * failed registration is forgotten, so the next overview registers the same set again.
 */
export function watchRegistration(
  register: (files: readonly string[]) => Promise<unknown>,
): (files: readonly string[]) => Promise<void> {
  let lastKey: string | null = null;
  return async (files) => {
    const key = JSON.stringify([...files].sort());
    if (key === lastKey) return;
    lastKey = key;
    try {
      await register(files);
    } catch (error) {
      logError("overview: registering watched files failed", error);
      if (lastKey === key) lastKey = null;
    }
  };
}

/** Refreshes on every change signal unless the window's own calls explain it. */
export function followChanges(
  onChanged: (handler: () => void, onError: (error: unknown) => void) => () => void,
  actions: Pick<Actions, "refreshAfterChange">,
): () => void {
  return onChanged(
    () => void actions.refreshAfterChange(),
    (error) => logError("overview: listening for changes failed", error),
  );
}

/** The main window's `onLoaded`: registers the overview's configuration files when their set changed. */
export function watchOnLoaded(
  register: (files: readonly string[]) => Promise<unknown>,
): (overview: Overview) => void {
  const registerFiles = watchRegistration(register);
  return (overview) => void registerFiles(watchedFiles(overview));
}
