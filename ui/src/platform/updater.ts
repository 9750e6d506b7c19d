// The shell's updater seen from the page: a check that may find an update, which then downloads
// and installs itself while reporting its download, and the restart of the application.
import { isRecord } from "../client/envelope";
import { names } from "../client/names";

/** Time limit of one check. */
export const UPDATE_CHECK_TIMEOUT_MS = 30_000;

export type DownloadEvent =
  | { event: "Started"; contentLength?: number }
  | { event: "Progress"; chunkLength: number }
  | { event: "Finished" };

export interface Update {
  version: string;
  /** Trimmed release notes; null when there are none. */
  notes: string | null;
  /** Downloads, verifies and installs the update, reporting the download to the listener. */
  install(listener: (event: DownloadEvent) => void): Promise<void>;
}

export interface UpdaterAdapter {
  /** Null when there is no update. */
  check(): Promise<Update | null>;
  relaunch(): Promise<void>;
}

export interface UpdaterDeps {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** This window's subscription; resolves to its ending function once it stands. */
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
}

function downloadEvent(payload: Record<string, unknown>): DownloadEvent | null {
  switch (payload.event) {
    case "Started":
      return typeof payload.contentLength === "number"
        ? { event: "Started", contentLength: payload.contentLength }
        : { event: "Started" };
    case "Progress":
      return typeof payload.chunkLength === "number"
        ? { event: "Progress", chunkLength: payload.chunkLength }
        : null;
    case "Finished":
      return { event: "Finished" };
    default:
      return null;
  }
}

export function createUpdater({ invoke, listen }: UpdaterDeps): UpdaterAdapter {
  function update(found: Record<string, unknown>): Update {
    const id = found.id;
    const notes = typeof found.notes === "string" ? found.notes.trim() : "";
    return {
      version: String(found.version),
      notes: notes === "" ? null : notes,
      async install(listener) {
        let open = true;
        const end = await listen(names.events.updateProgress, (payload) => {
          if (!open || !isRecord(payload) || payload.id !== id) return;
          const event = downloadEvent(payload);
          if (event !== null) listener(event);
        });
        try {
          await invoke(names.operations.updaterInstall, { id });
        } finally {
          open = false;
          end();
        }
      },
    };
  }

  return {
    async check() {
      const found = await invoke(names.operations.updaterCheck, {
        timeoutMs: UPDATE_CHECK_TIMEOUT_MS,
      });
      if (found === null || found === undefined) return null;
      if (!isRecord(found) || typeof found.version !== "string") {
        throw new Error("the updater returned something that is not an update");
      }
      return update(found);
    },
    async relaunch() {
      await invoke(names.operations.processRelaunch);
    },
  };
}
