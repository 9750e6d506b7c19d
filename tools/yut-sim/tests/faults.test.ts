// Each fault switch, from the environment and from the faults file, as the front end's client
// sees it.
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import {
  ProtocolMismatch,
  ShellError,
  YutError,
  type ShellFailure,
} from "../../../ui/src/client/errors";
import { parseReply } from "../../../ui/src/client/envelope";
import { ErrorCodes, type InstallEvent } from "../../../ui/src/client/records";
import { SIM, useSandbox } from "./harness";

const use = useSandbox();

async function failure(run: Promise<unknown>): Promise<unknown> {
  return run.then(
    () => {
      throw new Error("expected a failure");
    },
    (error: unknown) => error,
  );
}

function fault(value: string, command?: string): { env: Record<string, string> } {
  const env: Record<string, string> = { YUT_SIM_FAULT: value };
  if (command !== undefined) env.YUT_SIM_FAULT_COMMAND = command;
  return { env };
}

describe("error envelopes", () => {
  it.each(Object.values(ErrorCodes))("%s arrives as a YutError with a message", async (code) => {
    const error = await failure(use.sandbox.api(fault(`error:${code}`)).overview());
    expect(error).toBeInstanceOf(YutError);
    expect(error).toMatchObject({ code });
    expect((error as YutError).message).not.toBe("");
  });

  it("a scoped fault touches only its command; a file rule with times is used up", async () => {
    use.sandbox.writeFaults([
      { kind: "error", code: "YUT_KEY_INVALID", command: "desktop connect", times: 1 },
    ]);
    const api = use.sandbox.api();
    await api.overview();
    expect(await failure(api.connect("claude-desktop"))).toMatchObject({ code: "YUT_KEY_INVALID" });
    await api.connect("claude-desktop");
    expect(JSON.parse(readFileSync(use.sandbox.path("sim", "faults.json"), "utf8"))).toEqual([]);
  });

  it("an install without npm is refused before anything is downloaded", async () => {
    const events: unknown[] = [];
    const api = use.sandbox.api(fault("error:YUT_INSTALL_NO_NPM", "desktop install"));
    expect(await failure(api.install("qwen", (event) => events.push(event)))).toMatchObject({
      code: "YUT_INSTALL_NO_NPM",
    });
    expect(events).toEqual([]);
  });
});

describe("broken runs", () => {
  it("an exit code with nothing printed is a shell failure of kind exit", async () => {
    const error = await failure(use.sandbox.api(fault("exit:3")).overview());
    expect(error).toBeInstanceOf(ShellError);
    const shellFailure = (error as ShellError).failure as Extract<ShellFailure, { kind: "exit" }>;
    expect(shellFailure).toMatchObject({ kind: "exit", code: 3 });
    expect(shellFailure.stderr).toContain("exit 3");
  });

  it.each([
    ["plain text in place of the envelope", "plain", "not JSON: "],
    ["a wrong protocol number", "protocol:10", "protocol 10, expected 11"],
  ])("%s is a protocol mismatch", async (_name, value, detail) => {
    const error = await failure(use.sandbox.api(fault(value)).overview());
    expect(error).toBeInstanceOf(ProtocolMismatch);
    expect((error as ProtocolMismatch).detail).toContain(detail);
  });

  it("a failed install command gives a reply with ok false", async () => {
    const api = use.sandbox.api(fault("failed:243", "desktop install"));
    const result = await api.install("qwen", () => {});
    expect(result).toEqual({ ok: false, exitCode: 243, handoff: null });
  });

  it("an uninstall that fails after disconnecting says so and leaves the agent disconnected", async () => {
    const api = use.sandbox.api(fault("failed:1", "desktop uninstall"));
    expect(await api.uninstall("claude-code", () => {})).toMatchObject({
      ok: false,
      disconnected: true,
    });
    const agent = (await use.api.overview()).agents.find((entry) => entry.id === "claude-code");
    expect(agent).toMatchObject({ connection: "available", installed: true });
  });

  it.each([
    ["npm denied its global folder", "qwen", 243, /\bEACCES\b/],
    ["npm failed otherwise", "qwen", 1, /^npm error code E1$/],
    ["the app could not be trashed", "claude-desktop", 1, null],
  ])("an uninstall whose command fails reports what it printed: %s", async (_n, id, code, last) => {
    const lines: string[] = [];
    const api = use.sandbox.api(fault(`failed:${code}`, "desktop uninstall"));
    if (id === "qwen") await use.api.install("qwen", () => {});
    const result = await api.uninstall(
      id,
      (event) => event.type === "output" && lines.push(event.line),
    );
    expect(result).toMatchObject({ ok: false, exitCode: code });
    if (last === null) expect(lines.some((line) => line.startsWith("npm"))).toBe(false);
    else expect(lines.at(-1)).toMatch(last);
  });

  it("a download that breaks off fails as resumable, and the next run goes on from there", async () => {
    use.sandbox.writeFaults([{ kind: "interrupt", command: "desktop install", times: 1 }]);
    const received = () => {
      const sizes: number[] = [];
      return {
        sizes,
        listen: (event: InstallEvent) => event.type === "progress" && sizes.push(event.received),
      };
    };
    const first = received();
    const error = await failure(use.api.install("workbuddy", first.listen));
    expect(error).toMatchObject({ name: "YutError", code: ErrorCodes.installDownloadFailed });
    const broke = first.sizes.at(-1)!;
    expect(broke).toBeGreaterThan(0);

    const second = received();
    expect(await use.api.install("workbuddy", second.listen)).toMatchObject({ ok: true });
    expect(second.sizes[0]).toBe(broke);
    expect(second.sizes.at(-1)).toBeGreaterThan(broke);
  });

  it("a stall keeps standard output silent for the given seconds, then answers", async () => {
    const started = Date.now();
    let firstLine = 0;
    const output = await use.sandbox.run(["desktop", "overview"], {
      env: { YUT_SIM_FAULT: "stall:1" },
      onLine: () => (firstLine ||= Date.now()),
    });
    expect(output.code).toBe(0);
    expect(firstLine - started).toBeGreaterThanOrEqual(1000);
  });

  it("a hang never ends and prints nothing", async () => {
    const child = spawn(SIM, ["desktop", "overview"], {
      env: { ...process.env, YUT_HOME: use.sandbox.home, YUT_SIM_FAULT: "hang" },
    });
    let printed = "";
    child.stdout.on("data", (chunk: Buffer) => (printed += chunk.toString()));
    const ended = new Promise((done) => child.on("exit", done));
    const outcome = await Promise.race([
      ended,
      new Promise((done) => setTimeout(() => done("running"), 1500)),
    ]);
    child.kill("SIGKILL");
    await ended;
    expect(outcome).toBe("running");
    expect(printed).toBe("");
  });

  it("a run can leave a child running that holds its standard output", async () => {
    const child = spawn(SIM, ["desktop", "overview"], {
      env: {
        ...process.env,
        YUT_HOME: use.sandbox.home,
        YUT_SIM_TIME_SCALE: "0",
        YUT_SIM_FAULT: "orphan:30",
      },
    });
    let closed = false;
    child.on("close", () => (closed = true));
    const code = await new Promise((done) => child.on("exit", done));
    expect(code).toBe(0);
    const pid = Number(readFileSync(use.sandbox.path("sim", "orphans.txt"), "utf8").trim());
    expect(() => process.kill(pid, 0)).not.toThrow();
    expect(closed).toBe(false);
    process.kill(pid, "SIGKILL");
    await new Promise((done) => child.on("close", done));
  });
});

describe("the version probe", () => {
  it.each([
    ["another version", "version:v2.0.0-beta.1", 0, "yut v2.0.0-beta.1"],
    ["a failing probe", "version-fail", 1, ""],
  ])("%s", async (_name, value, code, stdout) => {
    const output = await use.sandbox.run(["--version"], { env: { YUT_SIM_FAULT: value } });
    expect(output.code).toBe(code);
    expect(output.stdout.trim()).toBe(stdout);
  });

  it("unscoped faults leave the probe alone; scoped ones reach it", async () => {
    expect((await use.sandbox.run(["--version"], { env: { YUT_SIM_FAULT: "exit:4" } })).code).toBe(
      0,
    );
    const scoped = { YUT_SIM_FAULT: "exit:4", YUT_SIM_FAULT_COMMAND: "--version" };
    expect((await use.sandbox.run(["--version"], { env: scoped })).code).toBe(4);
  });
});

describe("bad arguments", () => {
  it.each([
    [["desktop"]],
    [["desktop", "frobnicate"]],
    [["desktop", "connect"]],
    [["desktop", "connect", "codex", "--route"]],
    [["desktop", "install", "qwen", "--surface=phone"]],
    [["desktop", "sessions", "codex", "--limit=many"]],
    [["route", "add", "--json", "--name=x", "--url=https://x.invalid"]],
    [["login", "--json", "--wat"]],
  ])("%j gets a usage error envelope and exit code 2", async (args) => {
    const output = await use.sandbox.run(args);
    expect(output.code).toBe(2);
    const error = await failure(Promise.resolve().then(() => parseReply(output)));
    expect(error).toMatchObject({ name: "YutError", code: "YUT_USAGE" });
  });

  it("says what is wrong in the language of YUT_LANG", async () => {
    const zh = await use.sandbox.run(["desktop", "connect"], { env: { YUT_LANG: "zh" } });
    const en = await use.sandbox.run(["desktop", "connect"], { env: { YUT_LANG: "en" } });
    expect(zh.stdout).toContain("缺少参数");
    expect(en.stdout).toContain("An argument is missing.");
  });
});
