// The one road from the front end to the companion program: runs through the shell's "yut" and
// "yut_stream" commands, turned into reply data or one of the client's typed errors.
import { names } from "./names";
import { checkCallOutput, isRecord, parseRejection, parseReply } from "./envelope";
import { ShellError } from "./errors";

export type Language = "zh" | "en";

/** Arguments of "yut". */
export interface CallArgs {
  args: string[];
  stdin: string | null;
  timeoutMs: number | null;
  lang: Language | null;
}

/** Arguments of "yut_stream". */
export interface StreamArgs {
  args: string[];
  stdin: string | null;
  id: string;
  lang: Language | null;
}

/** Payload of "yut://line". */
export interface LinePayload {
  id: string;
  line: string;
}

export interface CallOptions {
  stdin?: string;
  timeoutMs?: number;
}

export interface StreamOptions {
  stdin?: string;
}

export type Invoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

/** Subscribes in every window; resolves, once the subscription stands, to its ending function. */
export type Listen = (event: string, handler: (payload: unknown) => void) => Promise<() => void>;

export interface RunnerDeps {
  invoke: Invoke;
  listen: Listen;
  language?: () => Language | null;
}

export interface Runner {
  call(args: readonly string[], options?: CallOptions): Promise<unknown>;
  yutStream(
    args: readonly string[],
    onLine: (line: string) => void,
    options?: StreamOptions,
  ): Promise<unknown>;
}

/** A short text of lower-case letters and digits that differs between loads of the page. */
function randomTag(): string {
  return Math.random().toString(36).slice(2) || "0";
}

type Settled = { ok: true; value: unknown } | { ok: false; rejection: unknown };

// Waits for an invocation without judging it yet, so a stream can end its subscription first.
function settle(run: () => Promise<unknown>): Promise<Settled> {
  return Promise.resolve()
    .then(run)
    .then(
      (value): Settled => ({ ok: true, value }),
      (rejection): Settled => ({ ok: false, rejection }),
    );
}

function replyData(settled: Settled): unknown {
  if (!settled.ok) throw new ShellError(parseRejection(settled.rejection));
  return parseReply(checkCallOutput(settled.value));
}

export function createRunner({ invoke, listen, language }: RunnerDeps): Runner {
  const tag = randomTag();
  let streams = 0;
  const lang = (): Language | null => (language ? language() : null);

  return {
    async call(args, options = {}) {
      const payload: CallArgs = {
        args: [...args],
        stdin: options.stdin ?? null,
        timeoutMs: options.timeoutMs ?? null,
        lang: lang(),
      };
      return replyData(await settle(() => invoke(names.commands.yut, { ...payload })));
    },

    async yutStream(args, onLine, options = {}) {
      streams += 1;
      const id = `${tag}-${streams}`;
      let open = true;
      let end: () => void;
      try {
        end = await listen(names.events.line, (payload) => {
          if (!open || !isRecord(payload) || payload.id !== id) return;
          if (typeof payload.line === "string") onLine(payload.line);
        });
      } catch (failure) {
        // Without the subscription no line could be shown, so the run is not started.
        throw new ShellError(parseRejection(failure));
      }
      const payload: StreamArgs = {
        args: [...args],
        stdin: options.stdin ?? null,
        id,
        lang: lang(),
      };
      const settled = await settle(() => invoke(names.commands.yutStream, { ...payload }));
      open = false;
      end();
      return replyData(settled);
    },
  };
}
