import { IllegalMachineTransition } from "../state/store";
import {
  expandedReducer,
  failureAmong,
  IDLE,
  openStepReducer,
  type OpenStep,
  type OpenStepEvent,
} from "./steps";

const running: OpenStep = { state: "running", row: "agent:codex" };
const failed: OpenStep = { state: "failed", row: "agent:codex", name: "Codex", error: "boom" };

describe("the open step", () => {
  it.each<[string, OpenStep, OpenStepEvent, OpenStep]>([
    [
      "idle starts",
      IDLE,
      { type: "started", row: "agent:pi" },
      { state: "running", row: "agent:pi" },
    ],
    ["running succeeds", running, { type: "succeeded" }, IDLE],
    ["running fails on its row", running, { type: "failed", name: "Codex", error: "boom" }, failed],
    [
      "a failure starts again",
      failed,
      { type: "started", row: "agent:pi" },
      { state: "running", row: "agent:pi" },
    ],
    ["a failure is dismissed", failed, { type: "dismissed" }, IDLE],
  ])("%s", (_name, from, event, to) => {
    expect(openStepReducer(from, event)).toEqual(to);
  });

  it("leaves idle and running steps alone when dismissed", () => {
    expect(openStepReducer(IDLE, { type: "dismissed" })).toBe(IDLE);
    expect(openStepReducer(running, { type: "dismissed" })).toBe(running);
  });

  it.each<[OpenStep, OpenStepEvent]>([
    [IDLE, { type: "succeeded" }],
    [IDLE, { type: "failed", name: "x", error: null }],
    [running, { type: "started", row: "agent:pi" }],
    [failed, { type: "succeeded" }],
    [failed, { type: "failed", name: "x", error: null }],
  ])("refuses %o + %o", (from, event) => {
    expect(() => openStepReducer(from, event)).toThrow(
      new IllegalMachineTransition("popover", from.state, event.type),
    );
  });

  it("puts the failure banner under the list that holds its row", () => {
    expect(failureAmong(failed, ["agent:codex"])).toBe(failed);
    expect(failureAmong(failed, ["attention:codex"])).toBeNull();
    expect(failureAmong(running, ["agent:codex"])).toBeNull();
  });
});

describe("the expanded row", () => {
  it("opens one row at a time and closes on a second toggle", () => {
    const first = expandedReducer(null, { type: "toggled", row: "agent:a" });
    expect(first).toBe("agent:a");
    expect(expandedReducer(first, { type: "toggled", row: "agent:b" })).toBe("agent:b");
    expect(expandedReducer(first, { type: "toggled", row: "agent:a" })).toBeNull();
    expect(expandedReducer(first, { type: "collapsed" })).toBeNull();
  });
});
