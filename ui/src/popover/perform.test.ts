import { setLogSink } from "../messages/logger";
import { createStore } from "../state/store";
import { deferred } from "../state/testing";
import { runDirect, runRowAction, type PopoverSurroundings } from "./perform";
import { IDLE, openStepReducer } from "./steps";

function setup() {
  const logged: string[] = [];
  setLogSink((what) => logged.push(what));
  vi.spyOn(console, "error").mockImplementation(() => {});
  const opening = deferred<unknown>();
  const surroundings = {
    open: vi.fn(() => opening.promise),
    showMain: vi.fn(() => Promise.resolve(null)),
    quit: vi.fn(() => Promise.reject(new Error("no quitting"))),
  } satisfies PopoverSurroundings;
  const step = createStore(openStepReducer, IDLE);
  return { logged, opening, surroundings, step };
}

const codex = { key: "agent:codex", name: "Codex" };
const openCodex = { type: "open", agent: "codex", options: { surface: "app" } } as const;

describe("a click on a row", () => {
  it("shows Opening until the open settles and ignores clicks meanwhile", async () => {
    const { opening, surroundings, step } = setup();
    const first = runRowAction(step, surroundings, codex, openCodex);
    expect(step.getSnapshot()).toEqual({ state: "running", row: "agent:codex" });
    await runRowAction(
      step,
      surroundings,
      { key: "agent:pi", name: "Pi" },
      {
        type: "main",
        navigation: { view: "agent", agent: "pi" },
      },
    );
    expect(surroundings.showMain).not.toHaveBeenCalled();
    expect(surroundings.open).toHaveBeenCalledWith("codex", { surface: "app" });
    opening.resolve({ launched: true });
    await first;
    expect(step.getSnapshot()).toBe(IDLE);
  });

  it("ends a failed open as the row's failure and logs it", async () => {
    const { logged, opening, surroundings, step } = setup();
    const error = new Error("not installed");
    const run = runRowAction(step, surroundings, codex, openCodex);
    opening.reject(error);
    await run;
    expect(step.getSnapshot()).toEqual({
      state: "failed",
      row: "agent:codex",
      name: "Codex",
      error,
    });
    expect(logged).toEqual(["popover: open agent:codex failed"]);
  });

  it("hands over to the main window with the row's navigation", async () => {
    const { surroundings, step } = setup();
    await runRowAction(step, surroundings, codex, {
      type: "main",
      navigation: { view: "choose-folder", agent: "codex" },
    });
    expect(surroundings.showMain).toHaveBeenCalledWith({ view: "choose-folder", agent: "codex" });
    expect(step.getSnapshot()).toBe(IDLE);
  });
});

describe("a header or footer button", () => {
  it("runs without a step and only logs a failure", async () => {
    const { logged, surroundings, step } = setup();
    runDirect(surroundings, { type: "main" });
    runDirect(surroundings, { type: "quit" });
    await Promise.resolve();
    await Promise.resolve();
    expect(surroundings.showMain).toHaveBeenCalledWith(null);
    expect(logged).toEqual(["popover: quit failed"]);
    expect(step.getSnapshot()).toBe(IDLE);
  });
});
