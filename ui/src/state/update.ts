// The application's own updates: the `update` machine, and the controller that decides when to ask
// the shell's updater. It checks by itself shortly after start and then when a check is due, but
// downloads only when the user asks, and every failure of the updater ends in a state, never in a
// rejection its callers must catch.
import { logError } from "../messages/logger";
import type { Update, UpdaterAdapter } from "../platform/updater";
import { createStore, machine, type Listener, type MachineTable } from "./store";

export interface Release {
  version: string;
  /** Trimmed release notes; null when there are none. */
  notes: string | null;
}

export type UpdateStage = "check" | "download" | "relaunch";

export type UpdateState =
  | { status: "idle" }
  | { status: "checking"; manual: boolean }
  | { status: "available"; release: Release }
  | { status: "up-to-date" }
  | { status: "downloading"; release: Release; received: number; total: number | null }
  | { status: "ready"; release: Release }
  | { status: "failed"; stage: UpdateStage; error: string; release: Release | null };

export type UpdateEvent =
  | { type: "check"; manual: boolean }
  | { type: "found"; release: Release }
  | { type: "none" }
  | { type: "failed"; error: string }
  | { type: "download" }
  | { type: "progress"; received: number; total: number | null }
  | { type: "installed" }
  | { type: "reopen" };

type Status = UpdateState["status"];
type In<S extends Status> = Extract<UpdateState, { status: S }>;

/** The first automatic check, this long after start. */
export const FIRST_CHECK_MS = 10_000;
/** A check is due this long after the last one started. */
export const DUE_AFTER_CHECK_MS = 3_600_000;
/** ...or this long when the last one failed. */
export const DUE_AFTER_FAILURE_MS = 600_000;
/** How often the controller asks itself whether a check is due. */
export const DUE_TEST_MS = 600_000;
/** Without a known size, the download is reported once per this many bytes. */
export const PROGRESS_UNIT_BYTES = 1_048_576;

const IDLE: UpdateState = { status: "idle" };

const checking = (_: UpdateState, event: { manual: boolean }): UpdateState => ({
  status: "checking",
  manual: event.manual,
});

const table: MachineTable<UpdateState, UpdateEvent, Status> = {
  idle: { check: checking },
  "up-to-date": { check: checking },
  checking: {
    // A user asking while an automatic check runs makes it theirs, so its failure is shown.
    check: (state, event) =>
      event.manual && !(state as In<"checking">).manual
        ? { status: "checking", manual: true }
        : state,
    found: (_, event) => ({ status: "available", release: event.release }),
    none: () => ({ status: "up-to-date" }),
    failed: (state, event) =>
      (state as In<"checking">).manual
        ? { status: "failed", stage: "check", error: event.error, release: null }
        : IDLE,
  },
  available: {
    download: (state) => downloading((state as In<"available">).release),
  },
  downloading: {
    progress: (state, event) => {
      const current = state as In<"downloading">;
      if (current.received === event.received && current.total === event.total) return state;
      return { ...current, received: event.received, total: event.total };
    },
    installed: (state) => ({ status: "ready", release: (state as In<"downloading">).release }),
    failed: (state, event) => ({
      status: "failed",
      stage: "download",
      error: event.error,
      release: (state as In<"downloading">).release,
    }),
  },
  ready: {
    failed: (state, event) => ({
      status: "failed",
      stage: "relaunch",
      error: event.error,
      release: (state as In<"ready">).release,
    }),
  },
  failed: {
    check: (state, event) =>
      (state as In<"failed">).stage === "relaunch" ? null : checking(state, event),
    download: (state) => {
      const { stage, release } = state as In<"failed">;
      return stage === "download" && release !== null ? downloading(release) : null;
    },
    reopen: (state) => {
      const { stage, release } = state as In<"failed">;
      return stage === "relaunch" && release !== null ? { status: "ready", release } : null;
    },
  },
};

function downloading(release: Release): UpdateState {
  return { status: "downloading", release, received: 0, total: null };
}

export const updateReducer = machine<UpdateState, UpdateEvent, Status>(
  "update",
  (state) => state.status,
  table,
);

export function mayCheck(state: UpdateState): boolean {
  return (
    state.status === "idle" ||
    state.status === "up-to-date" ||
    (state.status === "failed" && state.stage !== "relaunch")
  );
}

export function mayInstall(state: UpdateState): boolean {
  return (
    state.status === "available" ||
    (state.status === "failed" && state.stage === "download" && state.release !== null)
  );
}

export function mayRelaunch(state: UpdateState): boolean {
  return (
    state.status === "ready" ||
    (state.status === "failed" && state.stage === "relaunch" && state.release !== null)
  );
}

/** The release the state holds; the rails show their update badge while there is one. */
export function currentRelease(state: UpdateState): Release | null {
  switch (state.status) {
    case "available":
    case "downloading":
    case "ready":
    case "failed":
      return state.release;
    default:
      return null;
  }
}

/** A failure as the interface shows it: an error's message, else its plain text form. */
export function failureMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  try {
    return String(error);
  } catch {
    return Object.prototype.toString.call(error);
  }
}

/** Time and timers; each timer gives the function that clears it. */
export interface Clock {
  now(): number;
  after(ms: number, run: () => void): () => void;
  every(ms: number, run: () => void): () => void;
}

export const systemClock: Clock = {
  now: () => Date.now(),
  after(ms, run) {
    const id = setTimeout(run, ms);
    return () => clearTimeout(id);
  },
  every(ms, run) {
    const id = setInterval(run, ms);
    return () => clearInterval(id);
  },
};

/** The machine as the views see it: read and followed, moved only by the controller. */
export interface UpdateMachine {
  subscribe(listener: Listener): () => void;
  getSnapshot(): UpdateState;
}

export interface UpdateController {
  machine: UpdateMachine;
  check(manual: boolean): Promise<void>;
  /** An automatic check, when one is due. */
  checkIfDue(): Promise<void>;
  install(): Promise<void>;
  relaunch(): Promise<void>;
  /** Arms the timers; gives the function that stops them. */
  start(): () => void;
}

interface UpdateRecord {
  what: "update.check" | "update.install" | "update.relaunch";
  result: "ok" | "failed";
  manual?: boolean;
  version?: string | null;
  received?: number;
  error?: string;
}

function report(record: UpdateRecord): void {
  if (record.result === "failed") {
    logError("update:", record);
    return;
  }
  try {
    console.info("update:", record);
  } catch {
    // A console that throws must not break an update.
  }
}

export function createUpdateController(
  updater: UpdaterAdapter,
  clock: Clock = systemClock,
): UpdateController {
  const store = createStore(updateReducer, IDLE);
  const snapshot = () => store.getSnapshot();
  let found: Update | null = null;
  let lastCheckAt: number | null = null;
  let lastFailed = false;
  let startedAt: number | null = null;

  async function check(manual: boolean): Promise<void> {
    const state = snapshot();
    if (state.status === "checking") {
      store.dispatch({ type: "check", manual });
      return;
    }
    if (!mayCheck(state)) return;
    lastCheckAt = clock.now();
    lastFailed = false;
    store.dispatch({ type: "check", manual });
    let update: Update | null;
    try {
      update = await updater.check();
    } catch (error) {
      lastFailed = true;
      const text = failureMessage(error);
      report({ what: "update.check", result: "failed", manual: askedByUser(), error: text });
      store.dispatch({ type: "failed", error: text });
      return;
    }
    found = update;
    report({
      what: "update.check",
      result: "ok",
      manual: askedByUser(),
      version: update?.version ?? null,
    });
    store.dispatch(
      update === null
        ? { type: "none" }
        : { type: "found", release: { version: update.version, notes: update.notes } },
    );
  }

  // Whether the running check is the user's by now (a click may have joined an automatic one).
  function askedByUser(): boolean {
    const state = snapshot();
    return state.status === "checking" && state.manual;
  }

  function checkIfDue(): Promise<void> {
    if (startedAt === null) return Promise.resolve();
    const dueAt =
      lastCheckAt === null
        ? startedAt + FIRST_CHECK_MS
        : lastCheckAt + (lastFailed ? DUE_AFTER_FAILURE_MS : DUE_AFTER_CHECK_MS);
    return clock.now() >= dueAt ? check(false) : Promise.resolve();
  }

  async function install(): Promise<void> {
    const update = found;
    if (!mayInstall(snapshot()) || update === null) return;
    store.dispatch({ type: "download" });
    let received = 0;
    let total: number | null = null;
    let lastUnit = -1;
    const progressed = () => {
      const unit =
        total !== null && total > 0
          ? Math.min(100, Math.floor((received * 100) / total))
          : Math.floor(received / PROGRESS_UNIT_BYTES);
      if (unit === lastUnit) return;
      lastUnit = unit;
      // Events that straggle in after the download settled change nothing.
      if (snapshot().status === "downloading") {
        store.dispatch({ type: "progress", received, total });
      }
    };
    try {
      await update.install((event) => {
        if (event.event === "Started") {
          total = event.contentLength ?? null;
          progressed();
        } else if (event.event === "Progress") {
          received += event.chunkLength;
          progressed();
        }
      });
    } catch (error) {
      const text = failureMessage(error);
      report({
        what: "update.install",
        result: "failed",
        version: update.version,
        received,
        error: text,
      });
      store.dispatch({ type: "failed", error: text });
      return;
    }
    report({ what: "update.install", result: "ok", version: update.version, received });
    store.dispatch({ type: "installed" });
  }

  async function relaunch(): Promise<void> {
    const state = snapshot();
    if (!mayRelaunch(state)) return;
    if (state.status === "failed") store.dispatch({ type: "reopen" });
    report({ what: "update.relaunch", result: "ok" });
    try {
      await updater.relaunch();
    } catch (error) {
      const text = failureMessage(error);
      report({ what: "update.relaunch", result: "failed", error: text });
      store.dispatch({ type: "failed", error: text });
    }
  }

  function start(): () => void {
    startedAt = clock.now();
    const clearFirst = clock.after(FIRST_CHECK_MS, () => {
      if (lastCheckAt === null) void check(false);
    });
    const clearDueTest = clock.every(DUE_TEST_MS, () => void checkIfDue());
    return () => {
      startedAt = null;
      clearFirst();
      clearDueTest();
    };
  }

  return {
    machine: { subscribe: store.subscribe, getSnapshot: store.getSnapshot },
    check,
    checkIfDue,
    install,
    relaunch,
    start,
  };
}
