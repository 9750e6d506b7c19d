// What the program prints: envelopes for the desktop application, human lines for a person, and
// the typed refusal that ends a run with an error envelope.
import { writeSync } from "node:fs";

export const PROTOCOL = 11;

/** Exit codes: 1 for a refusal, 2 for a usage error, 70 for a fault of the program itself. */
export const EXIT_REFUSED = 1;
export const EXIT_USAGE = 2;
export const EXIT_INTERNAL = 70;

/** A refusal of the program: becomes an error envelope and a non-zero exit code. */
export class CliFailure extends Error {
  constructor(
    readonly code: string,
    message: string,
    readonly hint?: string,
    readonly exitCode: number = code === "YUT_USAGE" ? EXIT_USAGE : EXIT_REFUSED,
  ) {
    super(message);
    this.name = "CliFailure";
  }
}

export interface Output {
  /** A line of text for a person, mixed into standard output as the real program prints it. */
  say(text: string): void;
  /** A progress line of a streamed run. */
  progress(data: unknown): void;
  /** The reply: the last line of standard output. */
  reply(data: unknown): void;
  fail(failure: CliFailure): void;
  /** Every byte written to standard output so far. */
  written(): string;
}

export function envelopeLine(protocol: number, body: object): string {
  return JSON.stringify({ ok: "error" in body ? false : true, protocol, ...body });
}

// Writes go straight to the descriptor so that a run that is killed or exits at once has printed
// everything up to that point, in order.
export function createOutput(protocol = PROTOCOL, fd = 1): Output {
  let text = "";
  const line = (value: string) => {
    text += value + "\n";
    writeSync(fd, value + "\n");
  };
  return {
    say: line,
    progress: (data) => line(envelopeLine(protocol, { data })),
    reply: (data) => line(envelopeLine(protocol, { data })),
    fail: (failure) => {
      const error: Record<string, string> = { code: failure.code, message: failure.message };
      if (failure.hint !== undefined) error.hint = failure.hint;
      line(envelopeLine(protocol, { error }));
    },
    written: () => text,
  };
}
