// The typed failures of a run of the companion program. Every caller of the client receives these
// and nothing else; each keeps its own class name so that the logger can name it.

/** Why a run failed at the process level. The first five kinds come from the shell's rejection. */
export type ShellFailure =
  | { kind: "unavailable"; detail: string }
  | { kind: "rejected"; detail: string }
  | { kind: "spawn"; detail: string }
  | { kind: "timeout"; seconds: number }
  | { kind: "stalled"; seconds: number }
  /** The program ended without a usable reply. */
  | { kind: "exit"; code: number | null; stderr: string }
  /** A rejection the client cannot read. */
  | { kind: "unknown"; detail: string };

export type ShellFailureKind = ShellFailure["kind"];

/** A line that is not an envelope; leaves the client only as a console warning. */
export class EnvelopeError extends Error {
  readonly reason: "json" | "shape" | "version";

  constructor(reason: "json" | "shape" | "version", message: string) {
    super(message);
    this.name = "EnvelopeError";
    this.reason = reason;
  }
}

/** The program's own refusal, from an error envelope. */
export class YutError extends Error {
  readonly code: string;
  readonly hint: string | undefined;

  constructor(code: string, message: string, hint?: string) {
    super(message);
    this.name = "YutError";
    this.code = code;
    this.hint = hint;
  }
}

function shellMessage(failure: ShellFailure): string {
  if (failure.kind === "exit") {
    return `yut exited with ${failure.code === null ? "null" : String(failure.code)}: ${failure.stderr.trim()}`;
  }
  return `yut shell failure: ${failure.kind}`;
}

/** A failure of the run itself: refused, not started, cut short, or ended without a reply. */
export class ShellError extends Error {
  readonly failure: ShellFailure;

  constructor(failure: ShellFailure) {
    super(shellMessage(failure));
    this.name = "ShellError";
    this.failure = failure;
  }
}

/** Output of a successful run that this front end does not understand. */
export class ProtocolMismatch extends Error {
  readonly detail: string;

  constructor(detail: string) {
    super(`unexpected yut output: ${detail}`);
    this.name = "ProtocolMismatch";
    this.detail = detail;
  }
}

/** An install or prepare run whose reply says it did not succeed. */
export class InstallFailed extends Error {
  readonly exitCode: number | null;

  constructor(exitCode: number | null) {
    super(`install exited with ${String(exitCode)}`);
    this.name = "InstallFailed";
    this.exitCode = exitCode;
  }
}

export interface UninstallFailure {
  disconnected?: boolean;
  command?: string | null;
  output?: readonly string[];
}

/** An uninstall run whose reply says it did not succeed, with what the run showed of itself. */
export class UninstallFailed extends Error {
  readonly exitCode: number | null;
  readonly disconnected: boolean;
  readonly command: string | null;
  readonly output: readonly string[];

  constructor(exitCode: number | null, details: UninstallFailure = {}) {
    super(`uninstall exited with ${String(exitCode)}`);
    this.name = "UninstallFailed";
    this.exitCode = exitCode;
    this.disconnected = details.disconnected ?? false;
    this.command = details.command ?? null;
    this.output = details.output ?? [];
  }
}

/** An install or prepare run stopped by the shell's overall or silence limit. */
export class InstallTimedOut extends Error {
  readonly reason: "timeout" | "stalled";
  readonly seconds: number;

  constructor(reason: "timeout" | "stalled", seconds: number) {
    super(`install was stopped (${reason}) after ${seconds} seconds`);
    this.name = "InstallTimedOut";
    this.reason = reason;
    this.seconds = seconds;
  }
}
