// The window's speed tests: one run at a time, and every measurement kept for the window's life,
// so leaving the models page and coming back shows what was measured.
import type { SpeedError, SpeedReport, SpeedResult } from "../client/records";
import { logError } from "../messages/logger";
import { createStore, machine, type Listener } from "./store";

export type SpeedTarget = { kind: "default" } | { kind: "model"; model: string };

export type SpeedRun = { status: "idle" } | { status: "running"; target: SpeedTarget };

export type Measurement =
  | { status: "done"; result: SpeedResult; at: number }
  | { status: "failed"; error: SpeedError; at: number };

export type SpeedSummary =
  | { status: "none" }
  | { status: "done"; target: SpeedTarget; connectMs: number; count: number; at: number }
  | { status: "failed"; target: SpeedTarget; error: unknown; at: number };

export interface SpeedState {
  run: SpeedRun;
  /** By model id; an entry is replaced by a later measurement, never removed. */
  measured: ReadonlyMap<string, Measurement>;
  summary: SpeedSummary;
}

export type SpeedEvent =
  | { type: "started"; target: SpeedTarget }
  | { type: "finished"; report: SpeedReport; at: number }
  | { type: "crashed"; error: unknown; at: number };

export const initialSpeed: SpeedState = {
  run: { status: "idle" },
  measured: new Map(),
  summary: { status: "none" },
};

function runningTarget(state: SpeedState): SpeedTarget {
  return state.run.status === "running" ? state.run.target : { kind: "default" };
}

export const speedReducer = machine<SpeedState, SpeedEvent, SpeedRun["status"]>(
  "speed",
  (state) => state.run.status,
  {
    idle: {
      started: (state, event) => ({ ...state, run: { status: "running", target: event.target } }),
    },
    running: {
      started: (state) => state,
      finished: (state, { report, at }) => {
        const measured = new Map(state.measured);
        for (const result of report.results) {
          measured.set(
            result.model,
            result.ok || result.error === undefined
              ? { status: "done", result, at }
              : { status: "failed", error: result.error, at },
          );
        }
        return {
          run: { status: "idle" },
          measured,
          summary: {
            status: "done",
            target: runningTarget(state),
            connectMs: report.connectMs,
            count: report.results.length,
            at,
          },
        };
      },
      crashed: (state, { error, at }) => ({
        ...state,
        run: { status: "idle" },
        summary: { status: "failed", target: runningTarget(state), error, at },
      }),
    },
  },
);

export type SpeedStatus = { status: "idle" } | { status: "running" } | Measurement;

/** A run of the default models marks no single model as running. */
export function speedStatus(state: SpeedState, model: string): SpeedStatus {
  const { run } = state;
  if (run.status === "running" && run.target.kind === "model" && run.target.model === model) {
    return { status: "running" };
  }
  return state.measured.get(model) ?? { status: "idle" };
}

const CONNECT_BUDGET_MS = 10_000;
const MODEL_BUDGET_MS = 30_000;
const SETTLE_BUDGET_MS = 15_000;
/** How many models the program's default run measures, for its time budget. */
const DEFAULT_MODELS = 2;

/** The longest a run may take: 85 s for the default models, 55 s for one model. */
export function speedBudgetMs(target: SpeedTarget): number {
  const models = target.kind === "default" ? DEFAULT_MODELS : 1;
  return CONNECT_BUDGET_MS + MODEL_BUDGET_MS * models + SETTLE_BUDGET_MS;
}

export function speedModels(target: SpeedTarget): string[] {
  return target.kind === "model" ? [target.model] : [];
}

export type SpeedCall = (models: readonly string[], limitMs: number) => Promise<SpeedReport>;

export interface SpeedStore {
  subscribe(listener: Listener): () => void;
  getSnapshot(): SpeedState;
  /** Starts a run unless one is in progress; never fails. */
  run(target: SpeedTarget): Promise<void>;
}

export function createSpeedStore(speedtest: SpeedCall, now: () => number = Date.now): SpeedStore {
  const store = createStore(speedReducer, initialSpeed);
  return {
    subscribe: store.subscribe,
    getSnapshot: store.getSnapshot,
    async run(target) {
      if (store.getSnapshot().run.status === "running") return;
      store.dispatch({ type: "started", target });
      try {
        const report = await speedtest(speedModels(target), speedBudgetMs(target));
        store.dispatch({ type: "finished", report, at: now() });
      } catch (error) {
        logError("speedtest: the run failed", target, error);
        store.dispatch({ type: "crashed", error, at: now() });
      }
    },
  };
}
