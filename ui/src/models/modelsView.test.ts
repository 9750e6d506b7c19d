import type { SpeedError, SpeedResult } from "../client/records";
import type { LoadState } from "../state/loader";
import { initialSpeed, speedReducer, type SpeedState } from "../state/speed";
import {
  modelsView,
  signedOutView,
  speedCell,
  speedFailureKey,
  summaryView,
  type ModelsInput,
} from "./modelsView";

const NOW = 1_000_000_000_000;
const MINUTE = 60_000;

function result(model: string, fields: Partial<SpeedResult> = {}): SpeedResult {
  return { model, ok: true, ttftMs: 420, totalMs: 2_500, tokensPerSecond: 82.4, ...fields };
}

/** The store after one finished run of the target. */
function measured(results: SpeedResult[], at = NOW, from: SpeedState = initialSpeed): SpeedState {
  return speedReducer(speedReducer(from, { type: "started", target: { kind: "default" } }), {
    type: "finished",
    report: { connectMs: 95, results },
    at,
  });
}

const ready = (value: string[]): LoadState<string[]> => ({ status: "ready", value, at: NOW });

function input(fields: Partial<ModelsInput> = {}): ModelsInput {
  return {
    list: ready(["claude-opus-4", "gpt-5", "kimi-k2"]),
    query: "",
    expanded: new Set(),
    speed: initialSpeed,
    explained: true,
    now: NOW,
    ...fields,
  };
}

function listBody(view: ReturnType<typeof modelsView>) {
  if (view.body.kind !== "list") throw new Error(`no list: ${view.body.kind}`);
  return view.body;
}

describe("speed failure labels", () => {
  it.each<[SpeedError, string]>([
    [{ code: "YUT_RATE_LIMITED", message: "" }, "models.speed.failure.rateLimited"],
    [{ code: "YUT_SPEEDTEST_TIMEOUT", message: "" }, "models.speed.failure.timeout"],
    [
      { code: "YUT_SPEEDTEST_UNSUPPORTED", message: "", status: 429 },
      "models.speed.failure.unsupported",
    ],
    [{ code: "YUT_KEY_INVALID", message: "", status: 429 }, "models.speed.failure.rateLimited"],
    [{ code: "YUT_KEY_INVALID", message: "", status: 500 }, "models.speed.failure.other"],
    [{ code: "constructor", message: "" }, "models.speed.failure.other"],
  ])("%j", (error, key) => {
    expect(speedFailureKey(error)).toBe(key);
  });
});

describe("speed cell", () => {
  it.each([
    [{ status: "idle" } as const, { kind: "none" }],
    [{ status: "running" } as const, { kind: "running", label: "Testing" }],
    [
      { status: "done", result: result("m"), at: NOW - 2 * MINUTE } as const,
      {
        kind: "done",
        text: "TTFT 420 ms · 82 tok/s",
        title: "Time to first token 420 ms · Total 2.5 s · 2 min ago",
      },
    ],
    [
      {
        status: "done",
        result: result("m", { ok: false, ttftMs: null, totalMs: null, tokensPerSecond: null }),
        at: NOW,
      } as const,
      { kind: "done", text: "TTFT —", title: "Time to first token — · Total — · Just now" },
    ],
    [
      { status: "done", result: { model: "m", ok: false } as SpeedResult, at: NOW } as const,
      { kind: "done", text: "TTFT —", title: "Time to first token — · Total — · Just now" },
    ],
    [
      {
        status: "failed",
        error: { code: "YUT_RATE_LIMITED", message: "Too many requests" },
        at: NOW,
      } as const,
      {
        kind: "failed",
        label: "Rate limited",
        message: "Too many requests",
        title: "Too many requests · Just now",
      },
    ],
  ])("%j", (status, cell) => {
    expect(speedCell(status, NOW)).toEqual(cell);
  });
});

describe("summary line", () => {
  const running = (target: Parameters<typeof speedReducer>[1] & { type: "started" }) =>
    speedReducer(initialSpeed, target);

  it.each([
    ["nothing tested, never explained", initialSpeed, false, { kind: "billing" }],
    ["nothing tested, explained before", initialSpeed, true, { kind: "none" }],
    [
      "one model running",
      running({ type: "started", target: { kind: "model", model: "gpt-5" } }),
      true,
      { kind: "running", text: "Testing gpt-5" },
    ],
    [
      "the defaults running",
      running({ type: "started", target: { kind: "default" } }),
      false,
      { kind: "running", text: "Testing the default models" },
    ],
    [
      "one result",
      measured([result("gpt-5")]),
      true,
      { kind: "done", text: "Connect 95 ms · 1 model tested · Just now" },
    ],
    [
      "two results",
      measured([result("gpt-5"), result("claude-opus-4")], NOW - 3 * MINUTE),
      true,
      { kind: "done", text: "Connect 95 ms · 2 models tested · 3 min ago" },
    ],
  ])("%s", (_name, speed, explained, expected) => {
    expect(summaryView(speed, explained, NOW)).toMatchObject(expected);
  });

  it("offers the failed run's target again", () => {
    const target = { kind: "model", model: "gpt-5" } as const;
    const error = new Error("boom");
    const crashed = speedReducer(speedReducer(initialSpeed, { type: "started", target }), {
      type: "crashed",
      error,
      at: NOW,
    });
    expect(summaryView(crashed, true, NOW)).toEqual({
      kind: "failed",
      title: "Speed test failed",
      failure: { message: "An unexpected error occurred.", detail: "boom" },
      target,
    });
  });
});

describe("models page", () => {
  it.each<[string, Partial<ModelsInput>, unknown]>([
    [
      "first load",
      { list: { status: "loading" } },
      {
        header: { count: null, controlsDisabled: true },
        body: { kind: "loading", status: "Loading the model list" },
      },
    ],
    [
      "failed load",
      { list: { status: "failed", error: "x" } },
      {
        header: { count: null, controlsDisabled: true },
        body: {
          kind: "failed",
          failure: { message: "An unexpected error occurred.", detail: "x" },
        },
      },
    ],
    [
      "empty list",
      { list: ready([]) },
      {
        header: { count: null, controlsDisabled: true },
        body: { kind: "empty", title: "No models are available for the current API key" },
      },
    ],
    [
      "reloading keeps the list",
      { list: { status: "reloading", value: ["gpt-5"], at: NOW } },
      { header: { count: "1 models available", controlsDisabled: false }, body: { kind: "list" } },
    ],
  ])("%s", (_name, fields, expected) => {
    expect(modelsView(input(fields))).toMatchObject(expected as object);
  });

  it("asks to sign in without an account", () => {
    expect(signedOutView()).toMatchObject({
      title: "Sign in to view YutAI models",
      action: "Sign in to YutAI",
    });
  });

  it("marks the header's test busy and every row's test blocked while a run is in progress", () => {
    const speed = speedReducer(initialSpeed, { type: "started", target: { kind: "default" } });
    const view = modelsView(input({ speed }));
    expect(view).toMatchObject({ header: { testDefaults: { label: "Testing", busy: true } } });
    const rows = listBody(view).sections.flatMap((section) => section.rows);
    expect(rows.map((row) => row.testBlocked)).toEqual(
      Array(3).fill("A speed test is running. You can test again when it finishes."),
    );
    const idle = modelsView(input());
    expect(idle).toMatchObject({
      header: {
        testDefaults: {
          label: "Speed-test the default models (billed by actual usage)",
          busy: false,
        },
      },
    });
    expect(listBody(idle).sections[0]?.rows[0]).toMatchObject({
      testLabel: "Speed test claude-opus-4",
      testBlocked: null,
    });
  });

  const eight = Array.from({ length: 8 }, (_, index) => `claude-m${index + 1}`);

  it("shows six rows of a large family, then a tested later one, and all once expanded", () => {
    const first = listBody(modelsView(input({ list: ready([...eight, "gpt-5"]) })));
    expect(
      first.sections.map((section) => [
        section.name,
        section.count,
        section.rows.length,
        section.more?.label,
      ]),
    ).toEqual([
      ["Claude", 8, 6, "Show 2 more"],
      ["GPT", 1, 1, undefined],
    ]);

    const tested = listBody(
      modelsView(input({ list: ready(eight), speed: measured([result("claude-m8")]) })),
    );
    expect(tested.sections[0]?.rows.map((row) => row.id)).toEqual([
      ...eight.slice(0, 6),
      "claude-m8",
    ]);
    expect(tested.sections[0]?.more?.label).toBe("Show 1 more");

    const expanded = listBody(
      modelsView(input({ list: ready(eight), expanded: new Set(["claude"]) })),
    );
    expect(expanded.sections[0]?.rows).toHaveLength(8);
    expect(expanded.sections[0]?.more).toBeNull();
  });

  it.each([
    ["", null, null, 3],
    ["   ", null, null, 3],
    [" GPT ", "1 found", null, 1],
    ["  nothing ", "0 found", "No models match “nothing”", 0],
  ])("search %j", (query, matches, noMatch, rows) => {
    const body = listBody(modelsView(input({ query })));
    expect(body.matches).toBe(matches);
    expect(body.noMatch?.title ?? null).toBe(noMatch);
    expect(body.sections.flatMap((section) => section.rows)).toHaveLength(rows);
  });
});
