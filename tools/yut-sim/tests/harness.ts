// Runs the built double as a child process, the way the shell runs the companion program, and
// reads it through the front end's own client: its runner, its envelope rules and its table of
// calls, so the double and the front end cannot drift apart.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterEach, beforeEach } from "vitest";
import { createCliApi, type CliApi } from "../../../ui/src/client/api";
import type { CallOutput } from "../../../ui/src/client/envelope";
import { createRunner, type Language } from "../../../ui/src/client/runner";
import { names } from "../../../ui/src/client/names";

export const SIM = resolve(__dirname, "../dist/yut-sim");

export interface RunOptions {
  stdin?: string | null;
  env?: Record<string, string>;
  onLine?: (line: string) => void;
}

export class Sandbox {
  readonly home = mkdtempSync(join(tmpdir(), "yut-sim-"));

  path(...parts: string[]): string {
    return join(this.home, ...parts);
  }

  /** One run of the double with this data folder and no waits unless a test asks for them. */
  run(args: readonly string[], options: RunOptions = {}): Promise<CallOutput> {
    const child = spawn(SIM, [...args], {
      env: { ...process.env, YUT_HOME: this.home, YUT_SIM_TIME_SCALE: "0", ...options.env },
      stdio: ["pipe", "pipe", "pipe"],
    });
    let stdout = "";
    let stderr = "";
    let pending = "";
    child.stdout.setEncoding("utf8").on("data", (chunk: string) => {
      stdout += chunk;
      pending += chunk;
      const lines = pending.split("\n");
      pending = lines.pop() ?? "";
      for (const line of lines) options.onLine?.(line);
    });
    child.stderr.setEncoding("utf8").on("data", (chunk: string) => (stderr += chunk));
    child.stdin.end(options.stdin ?? "");
    return new Promise((done, fail) => {
      child.on("error", fail);
      child.on("close", (code) => done({ code, stdout, stderr }));
    });
  }

  /** The front end's client over this data folder, as one window would have it. */
  api(options: { env?: Record<string, string>; lang?: Language } = {}): CliApi {
    const listeners = new Set<(payload: unknown) => void>();
    const invoke = async (command: string, payload: Record<string, unknown> = {}) => {
      const args = payload.args as string[];
      const env = { ...options.env };
      if (typeof payload.lang === "string") env.YUT_LANG = payload.lang;
      const stdin = payload.stdin as string | null;
      if (command === names.commands.yut) return this.run(args, { stdin, env });
      if (command === names.commands.yutStream) {
        const id = payload.id as string;
        const onLine = (line: string) => listeners.forEach((listener) => listener({ id, line }));
        return this.run(args, { stdin, env, onLine });
      }
      throw new Error(`unexpected command ${command}`);
    };
    const listen = async (_event: string, handler: (payload: unknown) => void) => {
      listeners.add(handler);
      return () => listeners.delete(handler);
    };
    return createCliApi(createRunner({ invoke, listen, language: () => options.lang ?? "en" }));
  }

  writeFaults(rules: unknown[]): void {
    mkdirSync(this.path("sim"), { recursive: true });
    writeFileSync(this.path("sim", "faults.json"), JSON.stringify(rules));
  }

  dispose(): void {
    rmSync(this.home, { recursive: true, force: true });
  }
}

/** A fresh data folder and client for each test of the calling file. */
export function useSandbox(): { sandbox: Sandbox; api: CliApi } {
  const current = {} as { sandbox: Sandbox; api: CliApi };
  beforeEach(() => {
    current.sandbox = new Sandbox();
    current.api = current.sandbox.api();
  });
  afterEach(() => current.sandbox.dispose());
  return current;
}
