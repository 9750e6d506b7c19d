// The per-agent operation machine, and which operations an agent's connection allows.
import type { Connection } from "../client/records";
import { machine } from "./store";

export type OperationEvent =
  "connect" | "disconnect" | "install" | "uninstall" | "succeeded" | "failed" | "dismiss";

/** The events that start a run. */
export type StartEvent = "connect" | "disconnect" | "install" | "uninstall";

export type RunningState = "connecting" | "disconnecting" | "installing" | "uninstalling";
export type OperationState = "idle" | RunningState | "failed";

/** What the operation machine, and the runner before it, raise for a refused event. */
export class IllegalTransition extends Error {
  readonly state: OperationState;
  readonly event: OperationEvent;

  constructor(state: OperationState, event: OperationEvent) {
    super(`illegal transition: ${state} + ${event}`);
    this.name = "IllegalTransition";
    this.state = state;
    this.event = event;
  }
}

const to = (next: OperationState) => (): OperationState => next;

const RUNNING = { succeeded: to("idle"), failed: to("failed") };

const operationMachine = machine<OperationState, { type: OperationEvent }, OperationState>(
  "operation",
  (state) => state,
  {
    idle: {
      connect: to("connecting"),
      disconnect: to("disconnecting"),
      install: to("installing"),
      uninstall: to("uninstalling"),
    },
    connecting: RUNNING,
    disconnecting: RUNNING,
    installing: RUNNING,
    uninstalling: RUNNING,
    failed: { dismiss: to("idle") },
  },
  (state, event) => new IllegalTransition(state, event),
);

/** The running state each starting event leads to. */
export const RUNNING_STATE_OF: Record<StartEvent, RunningState> = {
  connect: "connecting",
  disconnect: "disconnecting",
  install: "installing",
  uninstall: "uninstalling",
};

/** The next state; an event the state refuses raises `IllegalTransition`. */
export function operationTransition(state: OperationState, event: OperationEvent): OperationState {
  return operationMachine(state, { type: event });
}

export const countsAsConnected = (connection: Connection): boolean =>
  connection === "connected" ||
  connection === "connected-edited" ||
  connection === "foreign" ||
  connection === "outdated";

export const connectedPlainly = (connection: Connection): boolean =>
  connection === "connected" || connection === "connected-edited";

const ALL: readonly StartEvent[] = ["connect", "disconnect", "install", "uninstall"];

/** Which operation events each connection allows. */
export const AllowedActions: Record<Connection, readonly StartEvent[]> = {
  unsupported: [],
  absent: ["install"],
  available: ["connect", "install", "uninstall"],
  connected: ALL,
  "connected-edited": ALL,
  "broken-helper": ALL,
  "broken-file": ALL,
  overridden: ALL,
  standby: ALL,
  outdated: ALL,
  foreign: ["connect", "install", "uninstall"],
  unreadable: ["uninstall"],
};

/** A connection value the program added later allows nothing. */
export function allows(connection: Connection, event: StartEvent): boolean {
  return (AllowedActions[connection] ?? []).includes(event);
}

/** Whether uninstalling releases the connection first. */
export function disconnectable(connection: Connection): boolean {
  return allows(connection, "disconnect") && connection !== "overridden";
}
