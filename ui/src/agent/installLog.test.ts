import { describe, expect, it, vi } from "vitest";
import {
  applyInstallEvents,
  downloadLine,
  downloadUnfinished,
  frameBatcher,
  LOG_LINES,
  logOf,
  timeLeft,
  type InstallLogEvent,
  type InstallLogs,
} from "./installLog";

const on = (track: string, ...events: InstallLogEvent["event"][]): InstallLogEvent[] =>
  events.map((event) => ({ agent: "codex", track, event }));

function run(logs: InstallLogs, batch: InstallLogEvent[]) {
  return applyInstallEvents(logs, batch);
}

describe("install log", () => {
  it("records a run: command, output capped, stage, samples of the last ten seconds, finish", () => {
    const lines = Array.from({ length: LOG_LINES + 5 }, (_, i) => ({
      type: "output" as const,
      line: `l${i}`,
    }));
    const logs = run(
      {},
      on(
        "install",
        { type: "began" },
        { type: "started", command: "npm i -g codex" },
        ...lines,
        { type: "stage", stage: "download" },
        { type: "progress", at: 1_000, received: 10, total: 100 },
        { type: "progress", at: 11_000, received: 20, total: 100 },
        { type: "progress", at: 11_001, received: 30, total: 120 },
        { type: "alive" },
      ),
    );
    const log = logOf(logs, "codex")!;
    expect(log.command).toBe("npm i -g codex");
    expect(log.lines).toHaveLength(LOG_LINES);
    expect(log.lines[0]).toBe("l5");
    expect(log.stage).toBe("download");
    // The sample at 1,000 is more than 10,000 ms older than the newest.
    expect(log.samples).toEqual([
      { at: 11_000, received: 20 },
      { at: 11_001, received: 30 },
    ]);
    expect(log.total).toBe(120);
    expect(downloadUnfinished(log)).toBe(true);
    const done = logOf(
      run(logs, on("install", { type: "finished", ok: true, exitCode: 0 })),
      "codex",
    )!;
    expect(done.finished).toEqual({ ok: true, exitCode: 0 });
    expect(downloadUnfinished(done)).toBe(false);
  });

  it("carries an unfinished download into a resumed attempt of the same track only", () => {
    const first = run(
      {},
      on(
        "install:app",
        { type: "began" },
        { type: "started", command: "fetch" },
        { type: "output", line: "x" },
        { type: "progress", at: 5, received: 400, total: 1000 },
      ),
    );
    const resumed = logOf(
      run(first, on("install:app", { type: "started", command: "fetch 2" })),
      "codex",
    )!;
    expect(resumed).toMatchObject({
      command: "fetch 2",
      lines: [],
      stage: "download",
      total: 1000,
      floor: 400,
      samples: [],
    });
    // The floor alone keeps the download unfinished until new progress arrives.
    expect(downloadUnfinished(resumed)).toBe(true);
    const other = logOf(run(first, on("prepare", { type: "began" })), "codex")!;
    expect(other).toMatchObject({ track: "prepare", floor: null, total: null, stage: null });
  });

  it("starts an unknown agent from the empty log and keeps other agents' entries", () => {
    const logs = run({}, [
      { agent: "a", track: "install", event: { type: "output", line: "early" } },
    ]);
    const next = run(logs, [{ agent: "b", track: "install", event: { type: "began" } }]);
    expect(next.a).toBe(logs.a);
    expect(next.a?.lines).toEqual(["early"]);
    expect(applyInstallEvents(next, [])).toBe(next);
  });

  it("batches every event of a frame into one dispatch, in order", () => {
    const dispatch = vi.fn();
    const frames: (() => void)[] = [];
    const sink = frameBatcher(dispatch, (flush) => frames.push(flush));
    const [a, b, c] = on("install", { type: "began" }, { type: "alive" }, { type: "alive" });
    sink(a!);
    sink(b!);
    expect(frames).toHaveLength(1);
    frames[0]!();
    sink(c!);
    expect(frames).toHaveLength(2);
    frames[1]!();
    expect(dispatch.mock.calls).toEqual([[[a, b]], [[c]]]);
  });
});

describe("download line", () => {
  const MIB = 1_048_576;

  it.each([
    [55, "main.download.seconds", { n: 55 }],
    [57, "main.download.minutes", { n: 1 }],
    [1, "main.download.seconds", { n: 5 }],
    [95, "main.download.minutes", { n: 2 }],
    [3_600, "main.download.hours", { h: 1 }],
    [3_601, "main.download.hoursMinutes", { h: 1, m: 10 }],
  ])("time left for %s s", (seconds, key, params) => {
    expect(timeLeft(seconds)).toEqual({ key, params });
  });

  it("has amount and percent only when the samples span under two seconds", () => {
    const line = downloadLine(
      [
        { at: 0, received: 0 },
        { at: 1_500, received: MIB },
      ],
      10 * MIB,
    );
    expect(line).toBe("1 / 10 MB · 10%");
  });

  it("measures speed over the last five seconds and says what is left", () => {
    const samples = [
      { at: 0, received: 0 },
      { at: 4_000, received: 10 * MIB },
      { at: 6_000, received: 12 * MIB },
      { at: 9_000, received: 18 * MIB },
    ];
    // From 4,000 to 9,000: 8 MiB in 5 s = 1.6 MB/s; 82 MiB left takes 51.25 s, shown as 55.
    expect(downloadLine(samples, 100 * MIB)).toBe("18 / 100 MB · 18% · 1.6 MB/s · about 55 s left");
    const slow = [
      { at: 0, received: 0 },
      { at: 2_000, received: 2_048 },
    ];
    expect(downloadLine(slow, 4_096)).toBe("0 / 0 MB · 50% · 1 KB/s · about 5 s left");
  });

  it("is empty without samples or a size, and shows no time left at the end", () => {
    expect(downloadLine([], 10)).toBe("");
    expect(downloadLine([{ at: 0, received: 1 }], null)).toBe("");
    expect(downloadLine([{ at: 0, received: 1 }], 0)).toBe("");
    const done = [
      { at: 0, received: 0 },
      { at: 3_000, received: 3 * MIB },
    ];
    expect(downloadLine(done, 3 * MIB)).toBe("3 / 3 MB · 100% · 1.0 MB/s");
  });
});
