import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { InstallTimedOut, YutError } from "../client/errors";
import type { FieldOption, InstallEvent, PreferenceField } from "../client/records";
import { setLogSink } from "../messages/logger";
import type { PickedSession } from "../presentation/sessions";
import type { Actions, OperationResult } from "../state/app";
import type { NewToast } from "../state/appState";
import { agent } from "../state/testing";
import type { InstallLogEvent } from "./installLog";
import {
  changeField,
  chooseFolderHandOff,
  deleteSessions,
  installAgent,
  prepareCode,
  runIntent,
  switchRoute,
  uninstallAgent,
  type HandOffContext,
} from "./operations";

type Fn = ReturnType<typeof vi.fn>;

/** The window's actions as spies; every tracked operation succeeds unless a test says otherwise. */
function context(overrides: Partial<Record<keyof Actions, Fn>> = {}) {
  const toasts: NewToast[] = [];
  const ok = (value: unknown = {}) => vi.fn(async () => ({ ok: true, value }));
  const actions = {
    connect: ok(),
    disconnect: ok({}),
    setModel: ok({ conflicts: [] }),
    setField: ok({ conflicts: [] }),
    install: ok({ ok: true, exitCode: 0, handoff: null }),
    prepare: ok({ ok: true, exitCode: 0 }),
    uninstall: ok({ ok: true, exitCode: 0, disconnected: false, handoff: null }),
    setRouteDefault: vi.fn(async () => undefined),
    open: vi.fn(async () => undefined),
    dismiss: vi.fn(),
    deleteSessions: vi.fn(),
    select: vi.fn(),
    show: vi.fn(),
    openSettings: vi.fn(),
    toast: vi.fn((toast: NewToast) => toasts.push(toast)),
    ...overrides,
  } as unknown as Actions;
  const pickFolder = vi.fn(async (): Promise<string | null> => "/home/ann/proj");
  return { actions, pickFolder, toasts };
}

const logged: string[] = [];
beforeEach(() => {
  logged.length = 0;
  setLogSink((what, detail) => {
    logged.push(
      [what, ...detail.map((one) => (typeof one === "string" ? one : one.message))].join(" | "),
    );
  });
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});
afterEach(() => {
  setLogSink(null);
  vi.restoreAllMocks();
});

const codex = agent({ id: "codex", name: "Codex", connection: "available" });

describe("runIntent", () => {
  it("offers Undo after a connect that asked nothing, and Undo disconnects", async () => {
    const ctx = context();
    await runIntent(ctx, codex, "connect");
    expect(ctx.toasts[0]).toMatchObject({
      tone: "success",
      message: "Codex is connected to YutAI",
    });
    ctx.toasts[0]!.action!.run();
    await vi.waitFor(() => expect(ctx.toasts).toHaveLength(2));
    expect(ctx.actions.disconnect).toHaveBeenCalledWith("codex");
    expect(ctx.toasts[1]).toMatchObject({ tone: "success", message: "Undone" });
  });

  it.each([
    ["repair", "The Codex connection is repaired"],
    ["reconnect", "Codex is reconnected to YutAI"],
    ["update", "The Codex connection settings are updated"],
    ["takeover", "Codex is connected to YutAI"],
  ] as const)("%s connects again, without Undo", async (kind, message) => {
    const ctx = context();
    await runIntent(ctx, codex, kind);
    expect(ctx.actions.connect).toHaveBeenCalledWith("codex");
    expect(ctx.toasts).toEqual([{ tone: "success", message }]);
  });

  it("gives no Undo after a confirmed disconnect, nothing after a failure, a warning after a throw", async () => {
    const confirmed = agent({ id: "c", name: "C", confirms: { connect: false, disconnect: true } });
    const ctx = context();
    await runIntent(ctx, confirmed, "disconnect");
    expect(ctx.toasts).toEqual([{ tone: "success", message: "C is disconnected" }]);

    const failed = context({ connect: vi.fn(async () => ({ ok: false, error: new Error("x") })) });
    await runIntent(failed, codex, "connect");
    expect(failed.toasts).toEqual([]);

    const thrown = context({
      connect: vi.fn(async () => {
        throw new YutError("YUT_X", "Broke", "Try later.");
      }),
    });
    await runIntent(thrown, codex, "connect");
    expect(thrown.toasts).toEqual([{ tone: "warning", message: "Broke (YUT_X) Try later." }]);
    expect(logged[0]).toMatch(/^main: connect codex failed/);
  });
});

describe("switchRoute", () => {
  const route = { id: "r1", name: "My route", host: "r.example", source: "manual" };

  it("refuses to switch a launch agent to its own settings, running nothing", async () => {
    const launch = agent({ id: "copilot", name: "Copilot", mode: "launch" });
    const ctx = context();
    await switchRoute(ctx, launch, "own");
    expect(ctx.actions.setRouteDefault).not.toHaveBeenCalled();
    expect(ctx.toasts).toEqual([{ tone: "warning", message: "An unexpected error occurred." }]);
    expect(logged[0]).toContain("copilot has no settings of its own to switch back to");
    await switchRoute(ctx, launch, route);
    expect(ctx.actions.setRouteDefault).toHaveBeenCalledWith("copilot", "r1");
    expect(ctx.toasts[1]!.message).toBe("Copilot uses My route when opened from YUT");
  });

  it.each([
    ["own", "own", "New Codex conversations now use its original settings. YutAI stays connected."],
    [null, "yut", "Codex now uses YutAI. Reopen any running sessions."],
    [route, "r1", "Codex now uses My route. Reopen any running sessions."],
  ] as const)("connects a persistent agent with the route of %s", async (target, sent, message) => {
    const ctx = context();
    await switchRoute(ctx, agent({ id: "codex", name: "Codex", connection: "connected" }), target);
    expect(ctx.actions.connect).toHaveBeenCalledWith("codex", { route: sent });
    expect(ctx.toasts).toEqual([{ tone: "success", message }]);
  });
});

describe("installs", () => {
  const progress = (received: number): InstallEvent => ({
    type: "progress",
    at: received,
    received,
    total: 1_000,
  });

  /** An install whose attempts report these amounts, then fail with these errors. */
  function attempts(...runs: { received?: number; error?: unknown; value?: unknown }[]) {
    let index = 0;
    return vi.fn(
      async (_id: string, onEvent: (event: InstallEvent) => void, _options?: unknown) => {
        const attempt = runs[index++]!;
        if (attempt.received !== undefined) onEvent(progress(attempt.received));
        return (
          attempt.error === undefined
            ? { ok: true, value: attempt.value ?? { ok: true, exitCode: 0, handoff: null } }
            : { ok: false, error: attempt.error }
        ) as OperationResult<unknown>;
      },
    );
  }

  it("resumes after a time-out that brought bytes, and stops after two attempts without", async () => {
    const timeout = new InstallTimedOut("stalled", 600);
    const install = attempts(
      { received: 300, error: timeout },
      { error: timeout },
      { error: timeout },
    );
    const ctx = context({ install });
    const events: InstallLogEvent[] = [];
    await installAgent(ctx, codex, (event) => events.push(event), "app");
    expect(install).toHaveBeenCalledTimes(3);
    expect(ctx.actions.dismiss).toHaveBeenCalledTimes(2);
    expect(ctx.toasts).toEqual([]);
    expect(events.map((event) => event.event.type)).toEqual(["began", "progress"]);
    expect(events[0]!.track).toBe("install:app");
    expect(ctx.actions.install).toHaveBeenCalledWith("codex", expect.any(Function), {
      surface: "app",
    });
  });

  it("does not resume a download that failed before any progress, nor other failures", async () => {
    const broken = new YutError("YUT_INSTALL_DOWNLOAD_FAILED", "cut");
    for (const install of [
      attempts({ error: broken }),
      attempts({ received: 5, error: new YutError("YUT_INSTALL_NO_NPM", "npm") }),
    ]) {
      const ctx = context({ install });
      await installAgent(ctx, codex, () => undefined);
      expect(install).toHaveBeenCalledTimes(1);
    }
  });

  it("keeps going while each attempt brings new bytes, then shows the hand-off's toast", async () => {
    const broken = new YutError("YUT_INSTALL_DOWNLOAD_FAILED", "cut");
    const install = attempts(
      { received: 100, error: broken },
      { received: 200, error: broken },
      { received: 300, value: { ok: true, exitCode: 0, handoff: "installer" } },
    );
    const ctx = context({ install });
    await installAgent(ctx, codex, () => undefined);
    expect(install).toHaveBeenCalledTimes(3);
    expect(ctx.toasts).toEqual([
      {
        tone: "success",
        message: "The Codex installer is ready; come back here once it is installed",
        lasting: true,
      },
    ]);
  });

  it("prepares the code component and uninstalls with the toast the reply calls for", async () => {
    const ctx = context();
    await prepareCode(ctx, codex, () => undefined);
    expect(ctx.toasts[0]).toMatchObject({ lasting: true, tone: "success" });

    const released = context({
      uninstall: vi.fn(async (_id, _options, listener: (event: InstallEvent) => void) => {
        listener({ type: "started", command: "npm uninstall -g codex" });
        return { ok: true, value: { ok: true, exitCode: 0, disconnected: true, handoff: null } };
      }),
    });
    const events: InstallLogEvent[] = [];
    await uninstallAgent(released, codex, "cli", (event) => events.push(event));
    expect(events[0]).toMatchObject({ track: "uninstall:cli", event: { type: "started" } });
    expect(released.toasts[0]!.message).toBe(
      "Codex was disconnected and uninstalled; its settings and conversations are kept",
    );
  });
});

describe("changeField", () => {
  const field: PreferenceField = {
    key: "approval",
    label: "Approval",
    description: "",
    applies: "new-session",
    value: "ask",
    resolved: null,
    editable: true,
    reason: null,
    options: [],
  };
  const option: FieldOption = {
    value: "never",
    label: "Never ask",
    supported: true,
    reason: null,
    note: null,
    risk: "high",
  };

  it("sets the field without recording a failure, and shows the conflicts it reports", async () => {
    const conflicts = [{ label: "Sandbox", value: "off", reason: null }];
    const ctx = context({
      setField: vi.fn(async () => ({ ok: true, value: { conflicts, applies: "restart" } })),
    });
    expect(await changeField(ctx, codex, field, option)).toEqual(conflicts);
    expect(ctx.actions.setField).toHaveBeenCalledWith("codex", "approval", "never", {
      record: false,
    });
    expect(ctx.toasts[0]!.message).toContain("Applies after restarting the app");
    expect(ctx.toasts[1]).toMatchObject({ tone: "warning", lasting: true });
    expect(ctx.toasts[1]!.message).toContain("Sandbox (off)");
  });

  it.each([
    ["the reply's moment", { applies: "on-reboot" }, field, "config.prefs.applies.on-reboot"],
    ["the field's moment", {}, { ...field, applies: "later" }, "config.prefs.applies.later"],
  ])("names %s that the tables lack by its key", async (_n, reply, shown, key) => {
    const ctx = context({
      setField: vi.fn(async () => ({ ok: true, value: { conflicts: [], ...reply } })),
    });
    const changed = shown as PreferenceField;
    expect(await changeField(ctx, codex, changed, option)).toEqual([]);
    expect(ctx.toasts).toHaveLength(1);
    expect(ctx.toasts[0]).toMatchObject({ tone: "success" });
    expect(ctx.toasts[0]!.message).toContain(key);
  });

  it("reports a failed change as a warning and gives null", async () => {
    const ctx = context({ setField: vi.fn(async () => ({ ok: false, error: new Error("no") })) });
    expect(await changeField(ctx, codex, field, option)).toBeNull();
    expect(ctx.toasts).toEqual([{ tone: "warning", message: "An unexpected error occurred." }]);
  });
});

describe("deleteSessions", () => {
  const picked: PickedSession[] = Array.from({ length: 25 }, (_, i) => ({
    id: `s${i}`,
    title: null,
    dir: i < 12 ? "/a" : "/b",
  }));

  it("shows the batch's error when a batch stopped the deletion", async () => {
    const results = [
      ...picked.slice(0, 10).map((one) => ({ id: one.id, status: "deleted" as const })),
      ...picked
        .slice(10, 20)
        .map((one) => ({ id: one.id, status: "failed" as const, reason: "unknown-result" })),
      ...picked
        .slice(20)
        .map((one) => ({ id: one.id, status: "failed" as const, reason: "not-sent" })),
    ];
    const ctx = context({
      deleteSessions: vi.fn(async () => ({
        agent: "codex",
        results,
        stopped: { error: new YutError("YUT_BUSY", "Busy") },
      })),
    });
    const failures = await deleteSessions(ctx, codex, picked);
    expect(failures.map((one) => one.reason)).toEqual([
      ...Array(10).fill("unknown-result"),
      ...Array(5).fill("not-sent"),
    ]);
    expect(ctx.toasts).toEqual([{ tone: "warning", message: "Busy (YUT_BUSY)" }]);
  });

  it.each([
    [[{ status: "deleted" }, { status: "deleted" }], "success", "Deleted 2 sessions from Codex"],
    [
      [{ status: "not-found" }, { status: "not-found" }],
      "warning",
      "The selected sessions were already gone",
    ],
    [
      [{ status: "deleted" }, { status: "failed", reason: "active" }],
      "warning",
      "1 of 2 sessions were not deleted; the reasons are above the list",
    ],
  ] as const)("toasts what happened to two sessions", async (statuses, tone, message) => {
    const two = picked.slice(0, 2);
    const ctx = context({
      deleteSessions: vi.fn(async () => ({
        agent: "codex",
        results: statuses.map((status, i) => ({ id: two[i]!.id, ...status })),
        stopped: null,
      })),
    });
    await deleteSessions(ctx, codex, two);
    expect(ctx.toasts).toEqual([{ tone, message }]);
  });

  it("counts every picked session as unknown when the call throws, and runs nothing for none", async () => {
    const ctx = context({ deleteSessions: vi.fn(async () => Promise.reject(new Error("gone"))) });
    expect(await deleteSessions(ctx, codex, [])).toEqual([]);
    expect(ctx.actions.deleteSessions).not.toHaveBeenCalled();
    const failures = await deleteSessions(ctx, codex, picked.slice(0, 2));
    expect(failures.map((one) => one.reason)).toEqual(["unknown-result", "unknown-result"]);
    expect(logged[0]).toMatch(/^main: delete sessions codex failed/);
  });
});

describe("chooseFolderHandOff", () => {
  const withCli = agent({ id: "codex", name: "Codex", connection: "connected" });
  const broken = agent({ id: "qwen", connection: "broken-file" });

  function handOff() {
    const made = context();
    return { ...made, agents: () => [withCli, broken] } satisfies HandOffContext;
  }

  it("selects the agent, then picks a folder and opens it in a terminal", async () => {
    const ctx = handOff();
    await chooseFolderHandOff(ctx, { view: "choose-folder", agent: "codex" });
    expect(ctx.actions.select).toHaveBeenCalledWith("codex");
    expect(ctx.actions.open).toHaveBeenCalledWith("codex", {
      dir: "/home/ann/proj",
      surface: "cli",
    });
  });

  it("logs a folder request it cannot carry out and leaves other requests to navigation", async () => {
    const ctx = handOff();
    await chooseFolderHandOff(ctx, { view: "choose-folder", agent: "qwen" });
    await chooseFolderHandOff(ctx, { view: "choose-folder", agent: "gone" });
    await chooseFolderHandOff(ctx, { view: "agent", agent: "codex" });
    expect(ctx.pickFolder).not.toHaveBeenCalled();
    expect(logged).toEqual([
      "hand-off: cannot choose a folder for | qwen",
      "hand-off: cannot choose a folder for | gone",
    ]);
  });

  it("ends silently when the picker is cancelled, and reports a picker that fails", async () => {
    const ctx = handOff();
    ctx.pickFolder.mockResolvedValueOnce(null);
    await chooseFolderHandOff(ctx, { view: "choose-folder", agent: "codex" });
    expect(ctx.actions.open).not.toHaveBeenCalled();
    ctx.pickFolder.mockRejectedValueOnce(new Error("no dialog"));
    await chooseFolderHandOff(ctx, { view: "choose-folder", agent: "codex" });
    expect(logged[0]).toMatch(/^main: pick folder for codex failed/);
  });
});
