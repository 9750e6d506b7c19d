// The observable store every state machine and state tree of the front end is built on: a value
// replaced (never mutated) by a pure reducer, and listeners told when it changed.

export type Listener = () => void;
export type Reducer<S, E> = (state: S, event: E) => S;

export interface Store<S, E> {
  /** Adds the listener; the returned function removes it (calling it twice is harmless). */
  subscribe(listener: Listener): () => void;
  getSnapshot(): S;
  /**
   * Applies the event. A reducer that returns the very same object means "unchanged": no listener
   * is called. A reducer error reaches the caller and leaves the state as it was.
   */
  dispatch(event: E): void;
}

export function createStore<S, E>(reducer: Reducer<S, E>, initial: S): Store<S, E> {
  let state = initial;
  // Each subscription gets its own token, so the same callback subscribed twice is called twice
  // and removed once per remover.
  const listeners = new Map<symbol, Listener>();
  return {
    subscribe(listener) {
      const token = Symbol("listener");
      listeners.set(token, listener);
      return () => {
        listeners.delete(token);
      };
    },
    getSnapshot: () => state,
    dispatch(event) {
      const next = reducer(state, event);
      if (Object.is(next, state)) return;
      state = next;
      for (const listener of [...listeners.values()]) listener();
    },
  };
}

/** What a named machine raises for an event its current state does not accept. */
export class IllegalMachineTransition extends Error {
  readonly machine: string;
  readonly from: string;
  readonly event: string;

  constructor(machine: string, from: string, event: string) {
    super(`illegal ${machine} transition: ${from} + ${event}`);
    this.name = "IllegalMachineTransition";
    this.machine = machine;
    this.from = from;
    this.event = event;
  }
}

/**
 * A machine's table: for each mode, the events it accepts and how each one moves the state. A
 * handler that returns null refuses the event after all (a guard on the event's payload).
 */
export type MachineTable<S, E extends { type: string }, M extends string> = {
  readonly [mode in M]: {
    readonly [T in E["type"]]?: (state: S, event: Extract<E, { type: T }>) => S | null;
  };
};

/**
 * A reducer over a table of allowed (mode, event) pairs; anything else is one lookup that throws,
 * by default an `IllegalMachineTransition` of the machine's name.
 */
export function machine<S, E extends { type: string }, M extends string>(
  name: string,
  modeOf: (state: S) => M,
  table: MachineTable<S, E, M>,
  refuse: (mode: M, event: E["type"]) => Error = (mode, event) =>
    new IllegalMachineTransition(name, mode, event),
): Reducer<S, E> {
  return (state, event) => {
    const mode = modeOf(state);
    const step = table[mode][event.type as E["type"]] as
      ((state: S, event: E) => S | null) | undefined;
    const next = step === undefined ? null : step(state, event);
    if (next === null) throw refuse(mode, event.type);
    return next;
  };
}
