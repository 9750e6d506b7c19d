import type { SpeedReport, SpeedResult } from "../client/records";
import { setLogSink } from "../messages/logger";
import {
  createSpeedStore,
  initialSpeed,
  speedBudgetMs,
  speedReducer,
  speedStatus,
  type SpeedEvent,
  type SpeedState,
  type SpeedTarget,
} from "./speed";
import { IllegalMachineTransition } from "./store";
import { deferred, settle } from "./testing";

const ONE: SpeedTarget = { kind: "model", model: "gpt-5" };
const DEFAULTS: SpeedTarget = { kind: "default" };

function result(model: string, fields: Partial<SpeedResult> = {}): SpeedResult {
  return { model, ok: true, ttftMs: 400, totalMs: 2_000, tokensPerSecond: 80, ...fields };
}

const limited = { code: "YUT_RATE_LIMITED", message: "slow down", status: 429 };

function scripted() {
  const runs: {
    models: readonly string[];
    limitMs: number;
    reply: ReturnType<typeof deferred<SpeedReport>>;
  }[] = [];
  const call = vi.fn((models: readonly string[], limitMs: number) => {
    const reply = deferred<SpeedReport>();
    runs.push({ models, limitMs, reply });
    return reply.promise;
  });
  return { call, runs };
}

let logged: unknown[][];
beforeEach(() => {
  logged = [];
  setLogSink((what, details) => logged.push([what, ...details]));
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});
afterEach(() => {
  setLogSink(null);
  vi.restoreAllMocks();
});

describe("speed machine", () => {
  const running: SpeedState = speedReducer(initialSpeed, { type: "started", target: ONE });

  it.each<[string, SpeedEvent]>([
    ["finished", { type: "finished", report: { connectMs: 1, results: [] }, at: 1 }],
    ["crashed", { type: "crashed", error: new Error("x"), at: 1 }],
  ])("refuses %s while idle", (_name, event) => {
    expect(() => speedReducer(initialSpeed, event)).toThrow(IllegalMachineTransition);
    expect(() => speedReducer(initialSpeed, event)).toThrow(
      `illegal speed transition: idle + ${event.type}`,
    );
  });

  it("ignores a start while running", () => {
    expect(speedReducer(running, { type: "started", target: DEFAULTS })).toBe(running);
  });

  it("merges a report: ok or error-less results done, the others failed; the summary counts them", () => {
    const earlier = speedReducer(
      speedReducer(initialSpeed, { type: "started", target: DEFAULTS }),
      {
        type: "finished",
        report: { connectMs: 90, results: [result("claude-opus-4"), result("gpt-5")] },
        at: 10,
      },
    );
    const next = speedReducer(speedReducer(earlier, { type: "started", target: ONE }), {
      type: "finished",
      report: {
        connectMs: 120,
        results: [
          result("gpt-5", { ok: false, error: limited, ttftMs: null }),
          result("kimi-k2", { ok: false, ttftMs: null, totalMs: null, tokensPerSecond: null }),
        ],
      },
      at: 20,
    });
    expect(next.run).toEqual({ status: "idle" });
    expect(speedStatus(next, "claude-opus-4")).toMatchObject({ status: "done", at: 10 });
    expect(speedStatus(next, "gpt-5")).toEqual({ status: "failed", error: limited, at: 20 });
    expect(speedStatus(next, "kimi-k2")).toMatchObject({ status: "done", at: 20 });
    expect(next.summary).toEqual({ status: "done", target: ONE, connectMs: 120, count: 2, at: 20 });
  });

  it("keeps the measurements when a run crashes", () => {
    const measured = speedReducer(running, {
      type: "finished",
      report: { connectMs: 90, results: [result("gpt-5")] },
      at: 10,
    });
    const error = new Error("timeout");
    const crashed = speedReducer(speedReducer(measured, { type: "started", target: DEFAULTS }), {
      type: "crashed",
      error,
      at: 30,
    });
    expect(crashed.measured).toBe(measured.measured);
    expect(crashed.summary).toEqual({ status: "failed", target: DEFAULTS, error, at: 30 });
  });

  it.each([
    [ONE, "gpt-5", "running"],
    [ONE, "claude-opus-4", "idle"],
    [DEFAULTS, "gpt-5", "idle"],
  ] as const)("while testing %j, %s is %s", (target, model, status) => {
    const state = speedReducer(initialSpeed, { type: "started", target });
    expect(speedStatus(state, model).status).toBe(status);
  });

  it("takes no inherited property for a measurement", () => {
    expect(speedStatus(initialSpeed, "constructor")).toEqual({ status: "idle" });
    expect(speedStatus(initialSpeed, "__proto__")).toEqual({ status: "idle" });
  });
});

describe("speed store", () => {
  it.each([
    [DEFAULTS, [], 85_000],
    [ONE, ["gpt-5"], 55_000],
  ] as const)("runs %j with its models and time budget", async (target, models, limit) => {
    expect(speedBudgetMs(target)).toBe(limit);
    const { call, runs } = scripted();
    const store = createSpeedStore(call, () => 5);
    const done = store.run(target);
    expect(runs[0]).toMatchObject({ models, limitMs: limit });
    runs[0]?.reply.resolve({ connectMs: 70, results: [] });
    await done;
    expect(store.getSnapshot().summary).toEqual({
      status: "done",
      target,
      connectMs: 70,
      count: 0,
      at: 5,
    });
  });

  it("starts nothing while a run is in progress", async () => {
    const { call, runs } = scripted();
    const store = createSpeedStore(call);
    void store.run(ONE);
    await store.run(DEFAULTS);
    expect(call).toHaveBeenCalledTimes(1);
    expect(store.getSnapshot().run).toEqual({ status: "running", target: ONE });
    runs[0]?.reply.resolve({ connectMs: 70, results: [] });
    await settle();
    void store.run(DEFAULTS);
    expect(call).toHaveBeenCalledTimes(2);
  });

  it("logs a failed run and reports it as crashed, keeping what was measured", async () => {
    const { call, runs } = scripted();
    const store = createSpeedStore(call, () => 9);
    void store.run(ONE);
    runs[0]?.reply.resolve({ connectMs: 70, results: [result("gpt-5")] });
    await settle();
    const before = store.getSnapshot().measured;
    const error = new Error("time limit");
    const failing = store.run(ONE);
    runs[1]?.reply.reject(error);
    await failing;
    expect(store.getSnapshot().measured).toBe(before);
    expect(store.getSnapshot().summary).toEqual({ status: "failed", target: ONE, error, at: 9 });
    expect(logged[0]?.[0]).toBe("speedtest: the run failed");
  });
});
