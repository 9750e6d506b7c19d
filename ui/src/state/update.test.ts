import { setLogSink } from "../messages/logger";
import type { DownloadEvent, Update, UpdaterAdapter } from "../platform/updater";
import { IllegalMachineTransition } from "./store";
import { deferred, settle, type Deferred } from "./testing";
import {
  createUpdateController,
  currentRelease,
  updateReducer,
  type Clock,
  type Release,
  type UpdateEvent,
  type UpdateState,
} from "./update";

const MINUTE = 60_000;
const release: Release = { version: "0.5.0", notes: null };

/** Time that moves only when the test says, firing the timers that fall due on the way. */
function fakeClock(start = 1_700_000_000_000) {
  let now = start;
  let nextId = 0;
  const timers = new Map<number, { at: number; every: number | null; run: () => void }>();
  const arm = (ms: number, every: number | null, run: () => void) => {
    const id = (nextId += 1);
    timers.set(id, { at: now + ms, every, run });
    return () => void timers.delete(id);
  };
  const clock: Clock = {
    now: () => now,
    after: (ms, run) => arm(ms, null, run),
    every: (ms, run) => arm(ms, ms, run),
  };
  async function advance(ms: number) {
    const end = now + ms;
    for (;;) {
      const due = [...timers.entries()]
        .filter(([, timer]) => timer.at <= end)
        .sort(([, a], [, b]) => a.at - b.at)[0];
      if (due === undefined) break;
      const [id, timer] = due;
      now = timer.at;
      if (timer.every === null) timers.delete(id);
      else timer.at += timer.every;
      timer.run();
      await settle();
    }
    now = end;
    await settle();
  }
  return { clock, advance, armed: () => timers.size };
}

/** An updater whose every check waits for the test's answer. */
function fakeUpdater() {
  const checks: Deferred<Update | null>[] = [];
  const relaunches: Deferred<void>[] = [];
  const updater: UpdaterAdapter = {
    check() {
      const answer = deferred<Update | null>();
      checks.push(answer);
      return answer.promise;
    },
    relaunch() {
      const answer = deferred<void>();
      relaunches.push(answer);
      return answer.promise;
    },
  };
  return { updater, checks, relaunches };
}

/** A found update whose download the test drives. */
function fakeUpdate(version = "0.5.0", notes: string | null = null) {
  let listener: ((event: DownloadEvent) => void) | null = null;
  const done: Deferred<void>[] = [];
  const update: Update = {
    version,
    notes,
    install(next) {
      listener = next;
      const answer = deferred<void>();
      done.push(answer);
      return answer.promise;
    },
  };
  return { update, send: (event: DownloadEvent) => listener?.(event), done };
}

let logged: { what: string; detail: unknown[] }[];
beforeEach(() => {
  logged = [];
  setLogSink((what, detail) => logged.push({ what, detail }));
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});
afterEach(() => {
  setLogSink(null);
  vi.restoreAllMocks();
});

describe("update machine", () => {
  const failedAt = (
    stage: "check" | "download" | "relaunch",
    withRelease: Release | null,
  ): UpdateState => ({ status: "failed", stage, error: "boom", release: withRelease });
  const downloading: UpdateState = { status: "downloading", release, received: 5, total: 10 };

  it.each<[string, UpdateState, UpdateEvent, UpdateState]>([
    [
      "idle checks",
      { status: "idle" },
      { type: "check", manual: false },
      { status: "checking", manual: false },
    ],
    [
      "up to date checks",
      { status: "up-to-date" },
      { type: "check", manual: true },
      { status: "checking", manual: true },
    ],
    [
      "a manual request takes over",
      { status: "checking", manual: false },
      { type: "check", manual: true },
      { status: "checking", manual: true },
    ],
    [
      "found",
      { status: "checking", manual: false },
      { type: "found", release },
      { status: "available", release },
    ],
    ["none", { status: "checking", manual: true }, { type: "none" }, { status: "up-to-date" }],
    [
      "an automatic failure is silent",
      { status: "checking", manual: false },
      { type: "failed", error: "x" },
      { status: "idle" },
    ],
    [
      "a manual failure shows",
      { status: "checking", manual: true },
      { type: "failed", error: "x" },
      { status: "failed", stage: "check", error: "x", release: null },
    ],
    [
      "a failed check checks again",
      failedAt("check", null),
      { type: "check", manual: false },
      { status: "checking", manual: false },
    ],
    [
      "a failed download checks again",
      failedAt("download", release),
      { type: "check", manual: true },
      { status: "checking", manual: true },
    ],
    [
      "download",
      { status: "available", release },
      { type: "download" },
      { status: "downloading", release, received: 0, total: null },
    ],
    [
      "download again after a failed one",
      failedAt("download", release),
      { type: "download" },
      { status: "downloading", release, received: 0, total: null },
    ],
    [
      "progress",
      downloading,
      { type: "progress", received: 7, total: 10 },
      { ...downloading, received: 7 },
    ],
    ["installed", downloading, { type: "installed" }, { status: "ready", release }],
    [
      "a failed download keeps the release",
      downloading,
      { type: "failed", error: "boom" },
      failedAt("download", release),
    ],
    [
      "a failed relaunch keeps the release",
      { status: "ready", release },
      { type: "failed", error: "boom" },
      failedAt("relaunch", release),
    ],
    ["reopen", failedAt("relaunch", release), { type: "reopen" }, { status: "ready", release }],
  ])("%s", (_, from, event, to) => {
    expect(updateReducer(from, event)).toEqual(to);
  });

  it.each<[string, UpdateState, UpdateEvent]>([
    [
      "an automatic request in a manual check",
      { status: "checking", manual: true },
      { type: "check", manual: false },
    ],
    ["progress with the same values", downloading, { type: "progress", received: 5, total: 10 }],
  ])("keeps the very same state for %s", (_, from, event) => {
    expect(updateReducer(from, event)).toBe(from);
  });

  it.each<[UpdateState, UpdateEvent, string]>([
    [
      { status: "available", release },
      { type: "check", manual: true },
      "illegal update transition: available + check",
    ],
    [
      failedAt("relaunch", release),
      { type: "check", manual: true },
      "illegal update transition: failed + check",
    ],
    [failedAt("check", null), { type: "download" }, "illegal update transition: failed + download"],
    [
      failedAt("download", null),
      { type: "download" },
      "illegal update transition: failed + download",
    ],
    [
      failedAt("download", release),
      { type: "reopen" },
      "illegal update transition: failed + reopen",
    ],
    [{ status: "idle" }, { type: "found", release }, "illegal update transition: idle + found"],
    [
      { status: "ready", release },
      { type: "installed" },
      "illegal update transition: ready + installed",
    ],
  ])("refuses %o + %o", (from, event, message) => {
    expect(() => updateReducer(from, event)).toThrow(IllegalMachineTransition);
    expect(() => updateReducer(from, event)).toThrow(message);
  });

  it("holds a release while one is available, downloading, ready or failed after being found", () => {
    expect(currentRelease({ status: "idle" })).toBeNull();
    expect(currentRelease({ status: "checking", manual: true })).toBeNull();
    expect(currentRelease(downloading)).toBe(release);
    expect(currentRelease(failedAt("download", release))).toBe(release);
    expect(currentRelease(failedAt("check", null))).toBeNull();
  });
});

describe("when the controller checks", () => {
  type Step =
    | ["advance", number]
    | ["focus"]
    | ["manual"]
    | ["answer", "none" | "found" | "fail"]
    | ["expect", number, UpdateState["status"]];

  it.each<[string, Step[]]>([
    [
      "once, ten seconds after start",
      [
        ["advance", 9_999],
        ["expect", 0, "idle"],
        ["advance", 1],
        ["expect", 1, "checking"],
      ],
    ],
    [
      "not at ten seconds when the user checked before",
      [
        ["advance", 4_000],
        ["manual"],
        ["answer", "none"],
        ["advance", 6_000],
        ["expect", 1, "up-to-date"],
      ],
    ],
    [
      "on focus only once an hour has passed since the last check began",
      [
        ["advance", 10_000],
        ["answer", "none"],
        ["advance", 30 * MINUTE],
        ["focus"],
        ["expect", 1, "up-to-date"],
        ["advance", 31 * MINUTE],
        ["focus"],
        ["expect", 2, "checking"],
      ],
    ],
    [
      "by its own due test an hour after a check",
      [
        ["advance", 10_000],
        ["answer", "none"],
        ["advance", 60 * MINUTE],
        ["expect", 1, "up-to-date"],
        ["advance", 10 * MINUTE],
        ["expect", 2, "checking"],
      ],
    ],
    [
      "again ten minutes after a failed automatic check began, which stays silent",
      [
        ["advance", 10_000],
        ["answer", "fail"],
        ["expect", 1, "idle"],
        ["advance", 10 * MINUTE - 1],
        ["focus"],
        ["expect", 1, "idle"],
        ["advance", 1],
        ["focus"],
        ["expect", 2, "checking"],
      ],
    ],
    [
      "never twice at once: a due test while checking changes nothing",
      [
        ["advance", 10_000],
        ["advance", 3 * 60 * MINUTE],
        ["focus"],
        ["expect", 1, "checking"],
        ["answer", "fail"],
        ["expect", 1, "idle"],
      ],
    ],
    [
      "for the user who joins an automatic check, whose failure then shows",
      [
        ["advance", 10_000],
        ["manual"],
        ["expect", 1, "checking"],
        ["answer", "fail"],
        ["expect", 1, "failed"],
      ],
    ],
    [
      "not while an update is waiting to be installed",
      [
        ["advance", 10_000],
        ["answer", "found"],
        ["advance", 5 * 60 * MINUTE],
        ["focus"],
        ["manual"],
        ["expect", 1, "available"],
      ],
    ],
  ])("%s", async (_, steps) => {
    const { clock, advance } = fakeClock();
    const { updater, checks } = fakeUpdater();
    const controller = createUpdateController(updater, clock);
    controller.start();
    for (const step of steps) {
      switch (step[0]) {
        case "advance":
          await advance(step[1]);
          break;
        case "focus":
          void controller.checkIfDue();
          await settle();
          break;
        case "manual":
          void controller.check(true);
          await settle();
          break;
        case "answer": {
          const pending = checks[checks.length - 1]!;
          if (step[1] === "fail") pending.reject(new Error("offline"));
          else pending.resolve(step[1] === "found" ? fakeUpdate().update : null);
          await settle();
          break;
        }
        case "expect":
          expect(checks).toHaveLength(step[1]);
          expect(controller.machine.getSnapshot().status).toBe(step[2]);
          break;
      }
    }
  });

  it("does nothing before start or after stop", async () => {
    const { clock, advance, armed } = fakeClock();
    const { updater, checks } = fakeUpdater();
    const controller = createUpdateController(updater, clock);
    await advance(60 * MINUTE);
    await controller.checkIfDue();
    const stop = controller.start();
    expect(armed()).toBe(2);
    stop();
    expect(armed()).toBe(0);
    await advance(5 * 60 * MINUTE);
    await controller.checkIfDue();
    expect(checks).toHaveLength(0);
  });
});

describe("a failing updater", () => {
  it("turns the shell's refusal of a manual check into the failed state, logged, never a rejection", async () => {
    const refusing: UpdaterAdapter = {
      check: () => Promise.reject("the updater is not part of this build"),
      relaunch: () => Promise.reject(new Error("no")),
    };
    const controller = createUpdateController(refusing, fakeClock().clock);
    await expect(controller.check(true)).resolves.toBeUndefined();
    expect(controller.machine.getSnapshot()).toEqual({
      status: "failed",
      stage: "check",
      error: "the updater is not part of this build",
      release: null,
    });
    expect(logged).toHaveLength(1);
    expect(logged[0]!.what).toBe("update:");
    expect(JSON.parse(logged[0]!.detail[0] as string)).toEqual({
      what: "update.check",
      result: "failed",
      manual: true,
      error: "the updater is not part of this build",
    });
  });

  it("shows a failed download with a retry that downloads again, and a failed relaunch that reopens first", async () => {
    const { updater, checks, relaunches } = fakeUpdater();
    const controller = createUpdateController(updater, fakeClock().clock);
    const found = fakeUpdate("0.5.0", "Fixes");
    void controller.check(true);
    checks[0]!.resolve(found.update);
    await settle();

    const first = controller.install();
    found.done[0]!.reject(new Error("signature does not verify"));
    await first;
    expect(controller.machine.getSnapshot()).toEqual({
      status: "failed",
      stage: "download",
      error: "signature does not verify",
      release: { version: "0.5.0", notes: "Fixes" },
    });

    const second = controller.install();
    expect(controller.machine.getSnapshot().status).toBe("downloading");
    found.done[1]!.resolve();
    await second;
    expect(controller.machine.getSnapshot().status).toBe("ready");

    void controller.relaunch();
    relaunches[0]!.reject(new Error("cannot start"));
    await settle();
    expect(controller.machine.getSnapshot()).toMatchObject({ status: "failed", stage: "relaunch" });
    const seen: string[] = [];
    controller.machine.subscribe(() => seen.push(controller.machine.getSnapshot().status));
    void controller.relaunch();
    expect(seen).toEqual(["ready"]);
    expect(relaunches).toHaveLength(2);
  });

  it("does not install without a found update or while downloading", async () => {
    const { updater, checks } = fakeUpdater();
    const controller = createUpdateController(updater, fakeClock().clock);
    await controller.install();
    expect(controller.machine.getSnapshot().status).toBe("idle");
    const found = fakeUpdate();
    void controller.check(true);
    checks[0]!.resolve(found.update);
    await settle();
    void controller.install();
    void controller.install();
    expect(found.done).toHaveLength(1);
  });
});

describe("download progress", () => {
  async function downloading() {
    const { updater, checks } = fakeUpdater();
    const controller = createUpdateController(updater, fakeClock().clock);
    const found = fakeUpdate();
    void controller.check(true);
    checks[0]!.resolve(found.update);
    await settle();
    const changes: UpdateState[] = [];
    controller.machine.subscribe(() => changes.push(controller.machine.getSnapshot()));
    const installing = controller.install();
    return { controller, found, changes, installing };
  }

  it("changes the machine once per whole percent when the size is known", async () => {
    const { found, changes, installing } = await downloading();
    found.send({ event: "Started", contentLength: 1000 });
    for (let i = 0; i < 250; i += 1) found.send({ event: "Progress", chunkLength: 4 });
    found.send({ event: "Finished" });
    found.done[0]!.resolve();
    await installing;
    const progress = changes.filter((state) => state.status === "downloading").slice(1);
    // "Started" reports 0, then one change per percent up to 100.
    expect(progress).toHaveLength(101);
    expect(progress[0]).toMatchObject({ received: 0, total: 1000 });
    expect(progress[100]).toMatchObject({ received: 1000, total: 1000 });
    expect(changes.at(-1)!.status).toBe("ready");
  });

  it("changes it once per MiB without a size", async () => {
    const { found, changes } = await downloading();
    found.send({ event: "Started" });
    for (let i = 0; i < 6; i += 1) found.send({ event: "Progress", chunkLength: 512 * 1024 });
    // The download starts at 0 of an unknown size, so "Started" itself changes nothing.
    const received = changes
      .filter((state) => state.status === "downloading")
      .map((state) => (state.status === "downloading" ? state.received : -1));
    expect(received).toEqual([0, 1_048_576, 2_097_152, 3_145_728]);
  });
});
