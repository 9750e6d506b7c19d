// The About section's update row: its status, its button and what the button runs, for each state
// of the update machine.
import type { Language } from "../messages/language";
import type { MessageRef } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import { currentRelease, PROGRESS_UNIT_BYTES, type UpdateState } from "../state/update";
import { releaseNotes } from "./releaseNotes";

export type UpdateAction = "check" | "install" | "relaunch";

export interface UpdateSection {
  status: MessageRef;
  button: MessageRef;
  action: UpdateAction | null;
  icon: "refresh" | "download" | "power" | null;
  busy: boolean;
  primary: boolean;
  notes: string | null;
  error: string | null;
  percent: number | null;
}

const ICON: Record<UpdateAction, UpdateSection["icon"]> = {
  check: "refresh",
  install: "download",
  relaunch: "power",
};

const FAILED_STATUS: Record<"check" | "download" | "relaunch", MessageKey> = {
  check: "update.status.checkFailed",
  download: "update.status.downloadFailed",
  relaunch: "update.status.relaunchFailed",
};

function row(
  status: MessageRef,
  button: MessageRef,
  action: UpdateAction | null,
  rest: Partial<Pick<UpdateSection, "busy" | "primary" | "error" | "percent">> = {},
): Omit<UpdateSection, "notes"> {
  return {
    status,
    button,
    action,
    icon: action === null ? null : ICON[action],
    busy: false,
    primary: false,
    error: null,
    percent: null,
    ...rest,
  };
}

function withoutNotes(state: UpdateState): Omit<UpdateSection, "notes"> {
  switch (state.status) {
    case "idle":
      return row({ key: "update.status.idle" }, { key: "update.check" }, "check");
    case "checking":
      return row({ key: "update.status.checking" }, { key: "update.checking" }, null, {
        busy: true,
      });
    case "up-to-date":
      return row({ key: "update.status.current" }, { key: "update.check" }, "check");
    case "available":
      return row(
        { key: "update.status.available", params: { version: state.release.version } },
        { key: "update.install" },
        "install",
        { primary: true },
      );
    case "downloading": {
      const percent =
        state.total !== null && state.total > 0
          ? Math.min(100, Math.floor((state.received * 100) / state.total))
          : null;
      const button: MessageRef =
        percent !== null
          ? { key: "update.downloading.percent", params: { percent } }
          : {
              key: "update.downloading.bytes",
              params: { megabytes: (state.received / PROGRESS_UNIT_BYTES).toFixed(1) },
            };
      return row(
        { key: "update.status.downloading", params: { version: state.release.version } },
        button,
        null,
        { busy: true, percent },
      );
    }
    case "ready":
      return row(
        { key: "update.status.ready", params: { version: state.release.version } },
        { key: "update.relaunch" },
        "relaunch",
        { primary: true },
      );
    case "failed": {
      const status = { key: FAILED_STATUS[state.stage] };
      if (state.stage === "check") {
        return row(status, { key: "update.check" }, "check", { error: state.error });
      }
      return state.stage === "download"
        ? row(status, { key: "update.retry" }, "install", { primary: true, error: state.error })
        : row(status, { key: "update.relaunch" }, "relaunch", {
            primary: true,
            error: state.error,
          });
    }
  }
}

export function updateSection(state: UpdateState, language: Language): UpdateSection {
  const release = currentRelease(state);
  return {
    ...withoutNotes(state),
    notes: release === null ? null : releaseNotes(release.notes, language),
  };
}
