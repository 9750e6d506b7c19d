import { createFakeIpc, runnerDeps, type FakeIpc } from "../platform/fakeIpc";
import { ProtocolMismatch, ShellError, YutError } from "./errors";
import { createRunner, type Language, type Runner } from "./runner";

const envelope = (data: unknown) => JSON.stringify({ ok: true, protocol: 11, data });
const reply = (data: unknown, code = 0) => ({ code, stdout: `${envelope(data)}\n`, stderr: "" });

function setup(language?: () => Language | null): { ipc: FakeIpc; runner: Runner } {
  const ipc = createFakeIpc();
  const runner = createRunner({
    ...runnerDeps(ipc),
    ...(language ? { language } : {}),
  });
  return { ipc, runner };
}

async function failureOf(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise;
  } catch (error) {
    return error;
  }
  throw new Error("expected a failure");
}

// Lets the runner reach its next await (the subscription, then the invocation).
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("call", () => {
  it("invokes yut with a copy of the arguments, the input, the limit and the language", async () => {
    const { ipc, runner } = setup(() => "zh");
    ipc.handle("yut", () => reply({ fine: true }));
    const args = ["login", "--json", "--with-key"];
    await expect(runner.call(args, { stdin: "sk-secret", timeoutMs: 300_000 })).resolves.toEqual({
      fine: true,
    });
    await runner.call(["desktop", "overview"]);
    expect(ipc.calls).toEqual([
      {
        command: "yut",
        args: { args, stdin: "sk-secret", timeoutMs: 300_000, lang: "zh" },
      },
      {
        command: "yut",
        args: { args: ["desktop", "overview"], stdin: null, timeoutMs: null, lang: "zh" },
      },
    ]);
    expect(ipc.calls[0]?.args?.args).not.toBe(args);
  });

  it("sends no language when the runner has none", async () => {
    const { ipc, runner } = setup();
    ipc.handle("yut", () => reply(null));
    await expect(runner.call(["logout", "--json"])).resolves.toBeNull();
    expect(ipc.calls[0]?.args?.lang).toBeNull();
  });

  it.each([
    [
      '{"kind":"unavailable","detail":"cannot install"}',
      { kind: "unavailable", detail: "cannot install" },
    ],
    ['{"kind":"rejected","detail":"no command"}', { kind: "rejected", detail: "no command" }],
    ['{"kind":"spawn","detail":"No such file"}', { kind: "spawn", detail: "No such file" }],
    ['{"kind":"timeout","seconds":60}', { kind: "timeout", seconds: 60 }],
    ['{"kind":"stalled","seconds":600}', { kind: "stalled", seconds: 600 }],
    [
      "invalid args `timeoutMs` for command `yut`",
      { kind: "unknown", detail: "invalid args `timeoutMs` for command `yut`" },
    ],
  ])("turns the rejection %s into a shell error", async (rejection, failure) => {
    const { ipc, runner } = setup();
    ipc.handle("yut", () => {
      throw rejection;
    });
    const error = await failureOf(runner.call(["desktop", "doctor"]));
    expect(error).toBeInstanceOf(ShellError);
    expect((error as ShellError).failure).toEqual(failure);
  });

  it("passes the errors of the output check and the reply unchanged", async () => {
    const { ipc, runner } = setup();
    ipc.handle("yut", () => "not an outcome");
    expect(await failureOf(runner.call(["desktop", "doctor"]))).toBeInstanceOf(ProtocolMismatch);
    ipc.handle("yut", () => ({
      code: 1,
      stdout: JSON.stringify({
        ok: false,
        protocol: 11,
        error: { code: "YUT_USAGE", message: "m" },
      }),
      stderr: "",
    }));
    expect(await failureOf(runner.call(["desktop", "doctor"]))).toBeInstanceOf(YutError);
    ipc.handle("yut", () => ({
      code: 0,
      stdout: '{"ok":true,"protocol":10,"data":1}',
      stderr: "",
    }));
    expect(await failureOf(runner.call(["desktop", "doctor"]))).toMatchObject({
      name: "ProtocolMismatch",
      detail: "protocol 10, expected 11",
    });
  });
});

describe("yutStream", () => {
  it("subscribes before it invokes, so no line is missed", async () => {
    const { ipc, runner } = setup(() => "en");
    ipc.holdListens();
    let invoked = false;
    ipc.handle("yut_stream", () => {
      invoked = true;
      return reply("done");
    });
    const run = runner.yutStream(["login", "--json"], () => undefined);
    await settle();
    expect(invoked).toBe(false);
    ipc.releaseListens();
    await expect(run).resolves.toBe("done");
    expect(ipc.calls[0]).toMatchObject({
      command: "yut_stream",
      args: { args: ["login", "--json"], stdin: null, lang: "en" },
    });
  });

  it("numbers its streams after one tag and keeps each stream's own lines", async () => {
    const { ipc, runner } = setup();
    const finish: ((value: unknown) => void)[] = [];
    ipc.handle("yut_stream", () => new Promise((resolve) => finish.push(resolve)));
    const first: string[] = [];
    const second: string[] = [];
    const one = runner.yutStream(["desktop", "install", "codex"], (line) => first.push(line));
    const two = runner.yutStream(["desktop", "install", "pi"], (line) => second.push(line));
    await settle();
    const [idOne, idTwo] = ipc.calls.map((call) => call.args?.id as string);
    expect(idOne).toMatch(/^[a-z0-9]+-1$/);
    expect(idTwo).toBe(idOne?.replace(/-1$/, "-2"));

    ipc.emit("yut://line", { id: idTwo, line: "b1" });
    ipc.emit("yut://line", { id: idOne, line: "a1" });
    ipc.emit("yut://line", { id: "other-window-1", line: "x" });
    ipc.emit("yut://line", { id: idOne, line: 7 });
    ipc.emit("yut://line", "not an object");
    ipc.emit("yut://line", { id: idOne, line: "" });
    ipc.emit("yut://line", { id: idTwo, line: "b2" });
    expect(first).toEqual(["a1", ""]);
    expect(second).toEqual(["b1", "b2"]);

    finish[0]?.(reply(1));
    await expect(one).resolves.toBe(1);
    ipc.emit("yut://line", { id: idOne, line: "late" });
    ipc.emit("yut://line", { id: idTwo, line: "b3" });
    expect(first).toEqual(["a1", ""]);
    expect(second).toEqual(["b1", "b2", "b3"]);
    finish[1]?.(reply(2));
    await expect(two).resolves.toBe(2);
    expect(ipc.listeners).toHaveLength(0);
  });

  it("drops a line delivered after settlement even before the shell ends the subscription", async () => {
    const lines: string[] = [];
    let deliver: (payload: unknown) => void = () => undefined;
    let id = "";
    const runner = createRunner({
      invoke: async (_command, args) => {
        id = args?.id as string;
        return reply("ok");
      },
      // A shell that keeps delivering whatever the ending function asks.
      listen: async (_event, handler) => {
        deliver = handler;
        return () => undefined;
      },
    });
    await runner.yutStream(["login", "--json"], (line) => lines.push(line));
    deliver({ id, line: "late" });
    expect(lines).toEqual([]);
  });

  it("ends the subscription when the run fails, and fails as a call does", async () => {
    const { ipc, runner } = setup();
    ipc.handle("yut_stream", () => {
      throw '{"kind":"stalled","seconds":600}';
    });
    const error = await failureOf(runner.yutStream(["desktop", "install", "x"], () => undefined));
    expect(error).toMatchObject({ name: "ShellError", failure: { kind: "stalled", seconds: 600 } });
    expect(ipc.listeners).toHaveLength(0);

    ipc.handle("yut_stream", () => ({ code: 0, stdout: "", stderr: "" }));
    const mismatch = await failureOf(runner.yutStream(["login", "--json"], () => undefined));
    expect(mismatch).toMatchObject({ name: "ProtocolMismatch", detail: "not JSON: " });
    expect(ipc.listeners).toHaveLength(0);
  });

  it("treats an invocation that throws at once like a rejected one", async () => {
    let ended = false;
    const runner = createRunner({
      invoke: () => {
        throw new Error("channel closed");
      },
      listen: async () => () => {
        ended = true;
      },
    });
    const error = await failureOf(runner.yutStream(["login", "--json"], () => undefined));
    expect(error).toMatchObject({ name: "ShellError", failure: { kind: "unknown" } });
    expect(ended).toBe(true);
  });

  it("does not start the run when the subscription cannot be made", async () => {
    let invoked = false;
    const runner = createRunner({
      invoke: async () => {
        invoked = true;
        return reply(1);
      },
      listen: () => Promise.reject(new Error("channel closed")),
    });
    const error = await failureOf(runner.yutStream(["login", "--json"], () => undefined));
    expect(error).toMatchObject({
      name: "ShellError",
      failure: { kind: "unknown", detail: "channel closed" },
    });
    expect(invoked).toBe(false);
  });
});
