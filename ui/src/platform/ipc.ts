// The page's connection to the shell, defined by the shell before any page script runs.
import { names } from "../client/names";
import { DEFAULT_CONSOLE_URL } from "./links";

/** A subscription's id, as the shell hands it out. */
export type ListenId = number | string;

export interface YutIpc {
  /** The window's label, "main" or "popover". */
  readonly label: string;
  /** The model gateway's web console, a build setting of the shell. */
  readonly consoleUrl: string;
  /** Runs a shell command; rejects with the command's error value. */
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** `target` is "any" (events sent to every window) or a window label; the handler gets the payload. */
  listen(event: string, target: string, handler: (payload: unknown) => void): Promise<ListenId>;
  unlisten(id: ListenId): unknown;
}

declare global {
  interface Window {
    __YUT_IPC__?: YutIpc;
  }
}

/**
 * Stands in when the page runs outside the shell (a plain browser): every command fails, and
 * subscriptions stand but never hear anything.
 */
export function detachedIpc(): YutIpc {
  let next = 0;
  return {
    label: names.windows.main,
    consoleUrl: DEFAULT_CONSOLE_URL,
    invoke: () => Promise.reject(new Error("the YUT shell is not available")),
    listen: () => Promise.resolve((next += 1)),
    unlisten: () => undefined,
  };
}
