import { createStore, IllegalMachineTransition, machine } from "./store";

type Counter = { n: number };
type CounterEvent = { type: "add"; by: number } | { type: "boom" };

function counter() {
  return createStore<Counter, CounterEvent>(
    (state, event) => {
      if (event.type === "boom") throw new Error("boom");
      return event.by === 0 ? state : { n: state.n + event.by };
    },
    { n: 0 },
  );
}

describe("Store", () => {
  it("notifies in subscription order only when the state object changes", () => {
    const store = counter();
    const calls: string[] = [];
    store.subscribe(() => calls.push("a"));
    store.subscribe(() => calls.push("b"));
    store.dispatch({ type: "add", by: 0 });
    expect(calls).toEqual([]);
    store.dispatch({ type: "add", by: 2 });
    expect(calls).toEqual(["a", "b"]);
    expect(store.getSnapshot()).toEqual({ n: 2 });
  });

  it("keeps the state and propagates a reducer error", () => {
    const store = counter();
    const listener = vi.fn();
    store.subscribe(listener);
    const before = store.getSnapshot();
    expect(() => store.dispatch({ type: "boom" })).toThrow("boom");
    expect(store.getSnapshot()).toBe(before);
    expect(listener).not.toHaveBeenCalled();
  });

  it("removes a listener once, however often its remover is called", () => {
    const store = counter();
    const listener = vi.fn();
    const other = vi.fn();
    const remove = store.subscribe(listener);
    store.subscribe(other);
    remove();
    remove();
    store.dispatch({ type: "add", by: 1 });
    expect(listener).not.toHaveBeenCalled();
    expect(other).toHaveBeenCalledTimes(1);
  });
});

describe("machine", () => {
  type Door = { mode: "open" | "shut"; locked: boolean };
  type DoorEvent = { type: "close" } | { type: "open" } | { type: "lock"; key: string };
  const door = machine<Door, DoorEvent, Door["mode"]>("door", (state) => state.mode, {
    open: { close: (state) => ({ ...state, mode: "shut" }) },
    shut: {
      open: (state) => (state.locked ? null : { ...state, mode: "open" }),
      lock: (state, event) => (event.key === "" ? null : { ...state, locked: true }),
    },
  });

  it.each([
    [{ mode: "open", locked: false }, { type: "open" }, "illegal door transition: open + open"],
    [
      { mode: "open", locked: false },
      { type: "lock", key: "k" },
      "illegal door transition: open + lock",
    ],
    [{ mode: "shut", locked: true }, { type: "open" }, "illegal door transition: shut + open"],
    [
      { mode: "shut", locked: false },
      { type: "lock", key: "" },
      "illegal door transition: shut + lock",
    ],
  ] as [Door, DoorEvent, string][])("refuses %o + %o", (state, event, message) => {
    let caught: unknown;
    try {
      door(state, event);
    } catch (error) {
      caught = error;
    }
    expect(caught).toBeInstanceOf(IllegalMachineTransition);
    expect(caught).toMatchObject({
      name: "IllegalMachineTransition",
      machine: "door",
      from: state.mode,
      event: event.type,
      message,
    });
  });

  it("moves through allowed pairs", () => {
    const shut = door({ mode: "open", locked: false }, { type: "close" });
    expect(door(shut, { type: "lock", key: "k" })).toEqual({ mode: "shut", locked: true });
  });
});
