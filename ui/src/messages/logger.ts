// The one road by which the front end reports a failure: the developer console, and the shell's
// log through the sink set at start (the bridge's "log_event"), with API keys masked first.

import { API_KEY_PREFIX } from "./api-key";

const KEY_PATTERN = new RegExp(`\\b${API_KEY_PREFIX}[A-Za-z0-9_-]{8,}`, "g");

/** Replaces every API key in the text, whole, by "<redacted>". */
export function redact(text: string): string {
  return text.replace(KEY_PATTERN, "<redacted>");
}

export type LoggedError = { name: string; message: string; code?: string };
export type LoggedValue = string | LoggedError;
export type LogSink = (what: string, detail: LoggedValue[]) => unknown;

export function toLoggedValue(detail: unknown): LoggedValue {
  if (typeof detail === "string") return redact(detail);
  if (typeof detail === "object" && detail !== null) {
    if (detail instanceof Error) {
      const code: unknown = (detail as { code?: unknown }).code;
      // A usage error's message echoes what the user typed, which may be a key: leave it out.
      const logged: LoggedError = {
        name: errorName(detail),
        message: code === "YUT_USAGE" ? "" : redact(String(detail.message)),
      };
      if (typeof code === "string") logged.code = code;
      return logged;
    }
    return redact(jsonOrText(detail));
  }
  return String(detail);
}

// Our error classes set `name`, which survives minifying; the constructor's name covers the rest.
function errorName(error: Error): string {
  if (error.name && error.name !== "Error") return error.name;
  const constructorName: unknown = error.constructor?.name;
  return typeof constructorName === "string" && constructorName !== "" ? constructorName : "Error";
}

function jsonOrText(value: object): string {
  try {
    const json: unknown = JSON.stringify(value);
    if (typeof json === "string") return json;
  } catch {
    // Cycles, BigInts and throwing getters fall back to the plain text form.
  }
  try {
    return String(value);
  } catch {
    return Object.prototype.toString.call(value);
  }
}

let sink: LogSink | null = null;

/** Where `logError` sends its records; set once at start to the bridge's log operation. */
export function setLogSink(next: LogSink | null): void {
  sink = next;
}

/** Reports a failure; never throws to its caller. */
export function logError(message: string, ...details: unknown[]): void {
  try {
    console.error(message, ...details);
  } catch {
    // A console that throws must not break the caller.
  }
  if (sink === null) return;
  try {
    const sent = sink(message, details.map(toLoggedValue));
    if (sent instanceof Promise) sent.catch(() => undefined);
  } catch {
    // The log is best effort: a failing sink is ignored.
  }
}
