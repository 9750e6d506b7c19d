import { InstallFailed, UninstallFailed } from "../client/errors";
import type { InstallEvent, Overview } from "../client/records";
import { setLogSink } from "../messages/logger";
import { createApp, type AppOptions } from "./app";
import { operationState } from "./appState";
import { createLoaderCache } from "./loader";
import { IllegalTransition } from "./operation";
import { agent, deferred, fakeApi, overview, settle } from "./testing";

let logged: string[];
beforeEach(() => {
  logged = [];
  setLogSink((what) => logged.push(what));
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});
afterEach(() => {
  setLogSink(null);
  vi.restoreAllMocks();
  vi.useRealTimers();
});

/** An app whose overview is ready with the given agents. */
async function readyApp(
  agents = [agent({ id: "codex", connection: "connected" })],
  options: AppOptions = {},
) {
  const fake = fakeApi();
  const app = createApp(fake.api, options);
  const first = app.actions.refresh();
  fake.of("overview")[0]!.reply.resolve(overview({ agents }));
  await first;
  return { ...fake, ...app };
}

/** Answers the latest overview call once it is asked. */
async function answerOverview(
  fake: ReturnType<typeof fakeApi>,
  shown: Overview = overview({ agents: [agent({ id: "codex", connection: "connected" })] }),
) {
  await settle();
  const calls = fake.of("overview");
  calls[calls.length - 1]!.reply.resolve(shown);
  await settle();
}

describe("refresh", () => {
  it("runs one load at a time with at most one re-run for any number of requests", async () => {
    const { api, of } = fakeApi();
    const { actions, store } = createApp(api);
    const done: number[] = [];
    const first = actions.refresh().then(() => done.push(1));
    const rest = [2, 3, 4].map((n) => actions.refresh().then(() => done.push(n)));
    expect(of("overview")).toHaveLength(1);
    of("overview")[0]!.reply.resolve(overview());
    await settle();
    expect(of("overview")).toHaveLength(2);
    expect(done).toEqual([]);
    of("overview")[1]!.reply.resolve(overview({ version: "2" }));
    await Promise.all([first, ...rest]);
    expect(done.sort()).toEqual([1, 2, 3, 4]);
    expect(of("overview")).toHaveLength(2);
    expect(store.getSnapshot().overview).toMatchObject({ overview: { version: "2" } });
    // The loop ended: the next request starts a new one.
    void actions.refresh();
    expect(of("overview")).toHaveLength(3);
  });

  it("logs a failed load, shows the failure, drops config entries and tells listeners", async () => {
    const cache = createLoaderCache();
    cache.entries.set("config:codex", { value: 1, at: 0 });
    cache.entries.set("sessions:codex", { value: 1, at: 0 });
    const onLoaded = vi.fn();
    const { api, of } = fakeApi();
    const { actions, store } = createApp(api, { cache, onLoaded });
    const heard = vi.fn();
    actions.onRefreshed(heard);
    const failing = actions.refresh();
    of("overview")[0]!.reply.reject(new Error("down"));
    await failing;
    expect(logged).toEqual(["overview: load failed"]);
    expect(store.getSnapshot().overview.status).toBe("failed");
    expect(cache.entries.has("config:codex")).toBe(true);
    expect(heard).toHaveBeenCalledTimes(1);

    const loading = actions.refresh();
    const shown = overview();
    of("overview")[1]!.reply.resolve(shown);
    await loading;
    expect([...cache.entries.keys()]).toEqual(["sessions:codex"]);
    expect(onLoaded).toHaveBeenCalledWith(shown);
    expect(heard).toHaveBeenCalledTimes(2);
  });

  it("shows the remembered overview only until the first real one", async () => {
    const remembered = overview({ version: "old" });
    const { api, of } = fakeApi();
    const { actions, store } = createApp(api, { remembered: () => Promise.resolve(remembered) });
    await settle();
    expect(store.getSnapshot().overview).toEqual({
      status: "ready",
      overview: remembered,
      remembered: true,
    });
    const loading = actions.refresh();
    of("overview")[0]!.reply.resolve(structuredClone(remembered));
    await loading;
    expect(store.getSnapshot().overview).toEqual({ status: "ready", overview: remembered });
  });

  it("ignores a remembered overview that arrives late, and logs one that fails", async () => {
    const late = deferred<Overview | null>();
    const { api, of } = fakeApi();
    const { actions, store } = createApp(api, { remembered: () => late.promise });
    const loading = actions.refresh();
    of("overview")[0]!.reply.resolve(overview({ version: "live" }));
    await loading;
    late.resolve(overview({ version: "old" }));
    await settle();
    expect(store.getSnapshot().overview).toMatchObject({ overview: { version: "live" } });

    createApp(api, { remembered: () => Promise.reject(new Error("no file")) });
    await settle();
    expect(logged).toEqual(["overview: reading the remembered one failed"]);
  });
});

describe("counted calls and the quiet period", () => {
  it("ignores change signals while a counted call runs and for 1,500 ms after", async () => {
    let clock = 10_000;
    const fake = await readyApp(undefined, { now: () => clock });
    const opening = fake.actions.open("codex", { dir: "/p" });
    await fake.actions.refreshAfterChange();
    expect(fake.of("overview")).toHaveLength(1);

    clock = 20_000;
    fake.of("open")[0]!.reply.resolve(null);
    await answerOverview(fake);
    await opening;
    expect(fake.of("overview")).toHaveLength(2);

    clock = 21_499;
    await fake.actions.refreshAfterChange();
    expect(fake.of("overview")).toHaveLength(2);
    clock = 21_500;
    const refreshing = fake.actions.refreshAfterChange();
    expect(fake.of("overview")).toHaveLength(3);
    await answerOverview(fake);
    await refreshing;
    // A clock that went back counts as the period having passed.
    clock = 19_000;
    void fake.actions.refreshAfterChange();
    expect(fake.of("overview")).toHaveLength(4);
  });

  it("hands a counted call's error back after the refresh", async () => {
    const fake = await readyApp();
    const order: string[] = [];
    const removing = fake.actions.removeRoute("r1").catch((error: Error) => {
      order.push(`failed ${error.message}`);
    });
    fake.of("removeRoute")[0]!.reply.reject(new Error("nope"));
    await settle();
    order.push("overview asked");
    await answerOverview(fake);
    await removing;
    expect(order).toEqual(["overview asked", "failed nope"]);
  });
});

describe("operation runner", () => {
  it("refreshes before the agent is marked idle", async () => {
    const fake = await readyApp();
    const connecting = fake.actions.connect("codex", { route: "own" });
    expect(operationState(fake.store.getSnapshot(), "codex")).toBe("connecting");
    await settle();
    expect(fake.of("connect")[0]!.args).toEqual(["codex", "own"]);
    fake.of("connect")[0]!.reply.resolve({ done: true });
    await settle();
    expect(fake.of("overview")).toHaveLength(2);
    expect(operationState(fake.store.getSnapshot(), "codex")).toBe("connecting");
    await answerOverview(fake);
    expect(await connecting).toEqual({ ok: true, value: { done: true } });
    expect(operationState(fake.store.getSnapshot(), "codex")).toBe("idle");
  });

  it("records a failure after the refresh, or dismisses it when record is false", async () => {
    const fake = await readyApp();
    const error = new Error("bad model");
    const setting = fake.actions.setModel("codex", "m1", { record: false });
    await settle();
    expect(fake.of("set")[0]!.args).toEqual(["codex", "model", "m1"]);
    fake.of("set")[0]!.reply.reject(error);
    await answerOverview(fake);
    expect(await setting).toEqual({ ok: false, error });
    expect(fake.store.getSnapshot().operations).toEqual({});
    expect(logged).toEqual(["operation: connect codex failed"]);

    const disconnecting = fake.actions.disconnect("codex");
    await settle();
    fake.of("disconnect")[0]!.reply.reject(error);
    await answerOverview(fake);
    await disconnecting;
    expect(fake.store.getSnapshot().operations).toEqual({
      codex: { state: "failed", error, from: "disconnecting" },
    });
  });

  it.each([
    ["an unreadable agent", "unreadable", null, "illegal transition: idle + connect"],
    ["an agent installing", "connected", "install", "illegal transition: installing + connect"],
    ["an unknown agent", null, null, "illegal transition: idle + connect"],
  ] as const)(
    "refuses to connect %s without running anything",
    async (_n, connection, busy, message) => {
      const agents = connection === null ? [] : [agent({ id: "codex", connection })];
      const fake = await readyApp(agents);
      if (busy) void fake.actions.install("codex", () => undefined);
      await expect(fake.actions.connect("codex")).rejects.toThrow(message);
      await expect(fake.actions.connect("codex")).rejects.toBeInstanceOf(IllegalTransition);
      expect(fake.of("connect")).toHaveLength(0);
      expect(logged).toEqual([]);
    },
  );

  it("waits for a real overview before judging an operation on the remembered one", async () => {
    const fake = fakeApi();
    const remembered = overview({ agents: [agent({ id: "codex", connection: "unreadable" })] });
    const { actions } = createApp(fake.api, { remembered: () => Promise.resolve(remembered) });
    await settle();
    const connecting = actions.connect("codex");
    await answerOverview(fake, overview({ agents: [agent({ id: "codex" })] }));
    expect(fake.of("connect")).toHaveLength(1);
    fake.of("connect")[0]!.reply.resolve(null);
    await answerOverview(fake);
    expect(await connecting).toMatchObject({ ok: true });
  });

  it("shows the disconnect notes as lasting warnings, except the sessions note", async () => {
    const fake = await readyApp();
    const disconnecting = fake.actions.disconnect("codex");
    await settle();
    fake.of("disconnect")[0]!.reply.resolve({
      notes: [
        { key: "setup.note.claudeSessions", text: "sessions stay" },
        { key: "setup.note.other", text: "restart it" },
      ],
    });
    await answerOverview(fake);
    await disconnecting;
    expect(fake.store.getSnapshot().toasts).toEqual([
      { id: 1, tone: "warning", message: "restart it", lasting: true },
    ]);
  });

  it("turns an install reply that is not ok into InstallFailed", async () => {
    const fake = await readyApp();
    const events: InstallEvent[] = [];
    const installing = fake.actions.install("codex", (event) => events.push(event), {
      surface: "cli",
    });
    await settle();
    const call = fake.of("install")[0]!;
    expect(call.args[2]).toBe("cli");
    (call.args[1] as (event: InstallEvent) => void)({ type: "alive" });
    call.reply.resolve({ ok: false, exitCode: 3, handoff: null });
    await answerOverview(fake);
    const result = await installing;
    expect(events).toEqual([{ type: "alive" }]);
    expect(result.ok).toBe(false);
    expect(!result.ok && result.error).toBeInstanceOf(InstallFailed);
    expect(!result.ok && (result.error as InstallFailed).exitCode).toBe(3);
  });

  it("turns an uninstall reply that is not ok into UninstallFailed with its last 40 lines", async () => {
    const fake = await readyApp();
    const heard = vi.fn();
    const removing = fake.actions.uninstall("codex", { surface: "cli" }, heard);
    await settle();
    const call = fake.of("uninstall")[0]!;
    const emit = call.args[1] as (event: InstallEvent) => void;
    emit({ type: "started", command: "npm rm -g codex" });
    for (let i = 1; i <= 45; i += 1) emit({ type: "output", line: `line ${i}` });
    call.reply.resolve({ ok: false, exitCode: 243, disconnected: true, handoff: null });
    await answerOverview(fake);
    const result = await removing;
    expect(heard).toHaveBeenCalledTimes(46);
    const error = !result.ok ? (result.error as UninstallFailed) : undefined;
    expect(error).toBeInstanceOf(UninstallFailed);
    expect(error).toMatchObject({ exitCode: 243, disconnected: true, command: "npm rm -g codex" });
    expect(error?.output).toHaveLength(40);
    expect(error?.output[0]).toBe("line 6");
  });

  it("keeps only text commands and lines of an uninstall's progress", async () => {
    const fake = await readyApp();
    const removing = fake.actions.uninstall("codex", {});
    await settle();
    const call = fake.of("uninstall")[0]!;
    const emit = call.args[1] as (event: unknown) => void;
    emit({ type: "started", command: "npm rm -g codex" });
    emit({ type: "started" });
    emit({ type: "output" });
    emit({ type: "output", line: 7 });
    emit({ type: "output", line: "EACCES" });
    call.reply.resolve({ ok: false, exitCode: 1, disconnected: false, handoff: null });
    await answerOverview(fake);
    const result = await removing;
    const error = !result.ok ? (result.error as UninstallFailed) : undefined;
    expect(error).toMatchObject({ command: "npm rm -g codex", output: ["EACCES"] });
  });
});

describe("deleteSessions", () => {
  it("sends batches of 10 and stops at a failed batch", async () => {
    const fake = await readyApp();
    const items = Array.from({ length: 25 }, (_, i) => ({ id: `s${i}`, dir: "/p" }));
    const deleting = fake.actions.deleteSessions("codex", items);
    await settle();
    const first = fake.of("deleteSessions")[0]!;
    expect((first.args[1] as unknown[]).length).toBe(10);
    first.reply.resolve({
      results: items.slice(0, 10).map((item) => ({ id: item.id, status: "deleted" })),
    });
    await settle();
    const error = new Error("timed out");
    fake.of("deleteSessions")[1]!.reply.reject(error);
    const outcome = await deleting;
    expect(fake.of("deleteSessions")).toHaveLength(2);
    expect(outcome.stopped).toEqual({ error });
    expect(outcome.results.map((r) => r.reason ?? r.status)).toEqual([
      ...Array<string>(10).fill("deleted"),
      ...Array<string>(10).fill("unknown-result"),
      ...Array<string>(5).fill("not-sent"),
    ]);
    expect(logged).toEqual(["actions: delete sessions codex stopped"]);
    // Not counted: no refresh follows.
    expect(fake.of("overview")).toHaveLength(1);
  });
});
