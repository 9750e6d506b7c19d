// The envelope protocol: the companion program prints one line of JSON for the desktop
// application, and the last line of its standard output is its reply.
import { EnvelopeError, ProtocolMismatch, ShellError, YutError, type ShellFailure } from "./errors";

export const PROTOCOL = 11;

export interface CliErrorBody {
  code: string;
  message: string;
  hint?: string;
}

export type Envelope =
  { protocol: 11; ok: true; data: unknown } | { protocol: 11; ok: false; error: CliErrorBody };

/** The reply of "yut" and "yut_stream". */
export interface CallOutput {
  code: number | null;
  stdout: string;
  stderr: string;
}

/** A JSON object: not null, not an array. */
export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function excerpt(line: string): string {
  return line.trim().slice(0, 200);
}

// Never throws: a value nested too deeply for JSON.stringify (a RangeError) or circular reads as
// its type tag, so a hostile line stays a malformed line.
function describe(value: unknown): string {
  if (typeof value === "string") return value;
  if (value === undefined) return "undefined";
  try {
    return JSON.stringify(value) ?? String(value);
  } catch {
    return Object.prototype.toString.call(value);
  }
}

export function parseEnvelope(line: string): Envelope {
  let value: unknown;
  try {
    value = JSON.parse(line);
  } catch {
    throw new EnvelopeError("json", `not JSON: ${excerpt(line)}`);
  }
  if (!isRecord(value) || typeof value.ok !== "boolean") {
    throw new EnvelopeError("shape", `not an envelope: ${excerpt(line)}`);
  }
  if (value.protocol !== PROTOCOL) {
    throw new EnvelopeError(
      "version",
      `protocol ${describe(value.protocol)}, expected ${PROTOCOL}`,
    );
  }
  if (value.ok) {
    if (!("data" in value)) throw new EnvelopeError("shape", "envelope without data");
    return { protocol: PROTOCOL, ok: true, data: value.data };
  }
  const error = value.error;
  if (!isRecord(error) || typeof error.code !== "string" || typeof error.message !== "string") {
    throw new EnvelopeError("shape", `malformed error: ${excerpt(line)}`);
  }
  const body: CliErrorBody = { code: error.code, message: error.message };
  if (typeof error.hint === "string") body.hint = error.hint;
  return { protocol: PROTOCOL, ok: false, error: body };
}

/** The last line of a text after trailing white space is removed; "" for an empty text. */
export function lastLine(text: string): string {
  const trimmed = text.trimEnd();
  return trimmed.slice(trimmed.lastIndexOf("\n") + 1);
}

export function checkCallOutput(value: unknown): CallOutput {
  if (
    !isRecord(value) ||
    !(value.code === null || typeof value.code === "number") ||
    typeof value.stdout !== "string" ||
    typeof value.stderr !== "string"
  ) {
    throw new ProtocolMismatch("shell returned something that is not a process outcome");
  }
  return { code: value.code, stdout: value.stdout, stderr: value.stderr };
}

export function parseReply(output: CallOutput): unknown {
  const line = lastLine(output.stdout);
  const exited = () => new ShellError({ kind: "exit", code: output.code, stderr: output.stderr });
  if (line.trim() === "" && output.code !== 0) throw exited();
  let envelope: Envelope;
  try {
    envelope = parseEnvelope(line);
  } catch (error) {
    if (!(error instanceof EnvelopeError)) throw error;
    if (output.code === 0) throw new ProtocolMismatch(error.message);
    throw exited();
  }
  if (envelope.ok) return envelope.data;
  throw new YutError(envelope.error.code, envelope.error.message, envelope.error.hint);
}

export function parseRejection(rejection: unknown): ShellFailure {
  const unknown: ShellFailure = { kind: "unknown", detail: describeRejection(rejection) };
  if (typeof rejection !== "string") return unknown;
  let value: unknown;
  try {
    value = JSON.parse(rejection);
  } catch {
    return unknown;
  }
  if (!isRecord(value)) return unknown;
  switch (value.kind) {
    case "unavailable":
    case "rejected":
    case "spawn":
      return typeof value.detail === "string"
        ? { kind: value.kind, detail: value.detail }
        : unknown;
    case "timeout":
    case "stalled":
      return typeof value.seconds === "number"
        ? { kind: value.kind, seconds: value.seconds }
        : unknown;
    default:
      return unknown;
  }
}

// An error object reads as its message; other values as their text form.
function describeRejection(rejection: unknown): string {
  if (rejection instanceof Error) return rejection.message;
  return describe(rejection);
}

/** The data of one progress line of a streamed run, or undefined to skip it. */
export function parseProgressLine(line: string): unknown {
  let envelope: Envelope;
  try {
    envelope = parseEnvelope(line);
  } catch (error) {
    if (!(error instanceof EnvelopeError)) throw error;
    console.warn("api: skipping a progress line that is not an envelope", error.message);
    return undefined;
  }
  return envelope.ok ? envelope.data : undefined;
}

/** The data of the remembered overview text, or undefined for no text or bad content. */
export function parseRememberedOverview(text: unknown): unknown {
  if (typeof text !== "string") return undefined;
  try {
    const envelope = parseEnvelope(lastLine(text));
    return envelope.ok ? envelope.data : undefined;
  } catch {
    return undefined;
  }
}
