// Every failure of a run, turned into the message the interface shows.
import {
  InstallFailed,
  InstallTimedOut,
  ProtocolMismatch,
  ShellError,
  UninstallFailed,
  YutError,
} from "../client/errors";
import { ErrorCodes } from "../client/records";
import { lookupMessage, type MessageKey, type MessageParams } from "../messages/lookup";

export interface ErrorMessage {
  key: MessageKey;
  parameters?: MessageParams;
  /** Shown under the message. */
  detail?: string;
}

const PERMISSION = /\b(?:EACCES|EPERM)\b/;
const UNINSTALL_DETAIL_LINES = 3;

/** What an uninstall failure shows under its message: its last lines and what to do next. */
export function uninstallDetail(error: UninstallFailed): string {
  const kept = error.output.filter((line) => line.trim() !== "");
  const parts = kept.slice(-UNINSTALL_DETAIL_LINES);
  if (error.command !== null && kept.some((line) => PERMISSION.test(line))) {
    parts.push(lookupMessage("error.uninstall.denied", { command: error.command }));
  }
  if (error.disconnected) parts.push(lookupMessage("error.uninstall.released"));
  return parts.join(" ");
}

/** An exit code as shown; a run without one (ended by a signal) shows "?". */
function exitCode(code: number | null): string | number {
  return code ?? "?";
}

function withDetail(message: ErrorMessage, detail: string | undefined): ErrorMessage {
  return detail === undefined ? message : { ...message, detail };
}

export function errorMessage(error: unknown): ErrorMessage {
  if (error instanceof YutError) {
    const parameters = { code: error.code };
    if (error.code === ErrorCodes.keyMalformed) {
      return {
        key: "error.yut.keyMalformed",
        parameters,
        detail: lookupMessage("error.yut.keyMalformed.hint"),
      };
    }
    if (error.code === ErrorCodes.keyInvalid) {
      return {
        key: "error.yut.keyInvalid",
        parameters,
        detail: lookupMessage("error.yut.keyInvalid.hint"),
      };
    }
    return withDetail(
      { key: "error.yut", parameters: { message: error.message, code: error.code } },
      error.hint,
    );
  }
  if (error instanceof InstallFailed) {
    return { key: "error.install", parameters: { code: exitCode(error.exitCode) } };
  }
  if (error instanceof UninstallFailed) {
    const detail = uninstallDetail(error);
    return withDetail(
      { key: "error.uninstall", parameters: { code: exitCode(error.exitCode) } },
      detail === "" ? undefined : detail,
    );
  }
  if (error instanceof InstallTimedOut) {
    return {
      key: error.reason === "stalled" ? "error.installStalled" : "error.installTimeout",
      parameters: { minutes: Math.round(error.seconds / 60) },
    };
  }
  if (error instanceof ProtocolMismatch) return { key: "error.protocol", detail: error.detail };
  if (error instanceof ShellError) {
    const failure = error.failure;
    switch (failure.kind) {
      case "unavailable":
      case "rejected":
      case "spawn":
        return { key: `error.${failure.kind}`, detail: failure.detail };
      case "timeout":
      case "stalled":
        return { key: "error.timeout", parameters: { seconds: failure.seconds } };
      case "exit":
        return {
          key: "error.exit",
          parameters: { code: exitCode(failure.code) },
          detail: failure.stderr,
        };
      case "unknown":
        return { key: "error.unexpected", detail: failure.detail };
    }
  }
  return {
    key: "error.unexpected",
    detail: error instanceof Error ? error.message : String(error),
  };
}

/** A failure as a banner shows it: the looked-up message and its detail. */
export interface FailureText {
  message: string;
  detail: string | null;
}

export function failureText(error: unknown): FailureText {
  const mapped = errorMessage(error);
  return { message: lookupMessage(mapped.key, mapped.parameters), detail: mapped.detail ?? null };
}

/** A failure as one line of text: its message, then the program's hint when it gave one. */
export function errorText(error: unknown): string {
  const { message, detail } = failureText(error);
  return error instanceof YutError && detail !== null ? `${message} ${detail}` : message;
}
