// Signing out and cleaning up: which agents it disconnects, the steps of a run, the "sign-out"
// machine that follows the run, and the runner that takes the steps strictly one after another.
import type { Agent, Overview } from "../client/records";
import type { OperationResult } from "../state/app";
import { allows } from "../state/operation";
import { createStore, machine, type MachineTable, type Store } from "../state/store";

export interface SignOutPlan {
  /** Agents YUT disconnects: those that need no restart first. */
  disconnect: Agent[];
  /** Agents connected by the command line outside YUT; never touched here. */
  foreign: Agent[];
}

export const EMPTY_PLAN: SignOutPlan = { disconnect: [], foreign: [] };

export function signOutPlan(overview: Overview | undefined): SignOutPlan {
  if (overview === undefined) return EMPTY_PLAN;
  const disconnectable = overview.agents.filter((agent) => allows(agent.connection, "disconnect"));
  return {
    disconnect: [
      ...disconnectable.filter((agent) => !agent.restartRequired),
      ...disconnectable.filter((agent) => agent.restartRequired),
    ],
    foreign: overview.agents.filter((agent) => agent.connection === "foreign"),
  };
}

export type SignOutStep = { type: "disconnect"; agent: string; name: string } | { type: "logout" };

export type SignOutScope = "all" | "logout-only";

export function stepsOf(plan: SignOutPlan, scope: SignOutScope): SignOutStep[] {
  const logout: SignOutStep = { type: "logout" };
  if (scope === "logout-only") return [logout];
  return [
    ...plan.disconnect.map((agent): SignOutStep => ({
      type: "disconnect",
      agent: agent.id,
      name: agent.name,
    })),
    logout,
  ];
}

/** How a step is named in the log. */
export function stepLabel(step: SignOutStep): string {
  return step.type === "logout" ? "logout" : `disconnect ${step.agent}`;
}

export type SignOutKind = "logout" | "cleanup";

export type SignOutState =
  | { status: "closed" }
  | { status: "confirming"; kind: SignOutKind }
  | { status: "running"; kind: SignOutKind; steps: SignOutStep[]; current: number }
  | {
      status: "failed";
      kind: SignOutKind;
      steps: SignOutStep[];
      current: number;
      error: unknown;
    }
  | { status: "done"; kind: "cleanup" };

export type SignOutEvent =
  | { type: "open"; kind: SignOutKind }
  | { type: "close" }
  | { type: "start"; steps: SignOutStep[] }
  | { type: "failed"; error: unknown }
  | { type: "advanced" };

type Status = SignOutState["status"];
type In<S extends Status> = Extract<SignOutState, { status: S }>;

export const CLOSED: SignOutState = { status: "closed" };

const start = (state: SignOutState, event: { steps: SignOutStep[] }): SignOutState | null =>
  event.steps.length === 0
    ? null
    : {
        status: "running",
        kind: (state as In<"confirming" | "failed">).kind,
        steps: event.steps,
        current: 0,
      };

const table: MachineTable<SignOutState, SignOutEvent, Status> = {
  closed: { open: (_, event) => ({ status: "confirming", kind: event.kind }) },
  confirming: { close: () => CLOSED, start },
  running: {
    failed: (state, event) => ({
      ...(state as In<"running">),
      status: "failed",
      error: event.error,
    }),
    advanced: (state) => {
      const running = state as In<"running">;
      if (running.current + 1 < running.steps.length) {
        return { ...running, current: running.current + 1 };
      }
      return running.kind === "cleanup" ? { status: "done", kind: "cleanup" } : CLOSED;
    },
  },
  failed: { close: () => CLOSED, start },
  done: { close: () => CLOSED },
};

export const signOutReducer = machine<SignOutState, SignOutEvent, Status>(
  "sign-out",
  (state) => state.status,
  table,
);

export type SignOutStore = Store<SignOutState, SignOutEvent>;

/**
 * The window's one sign-out machine. A run outlives the settings page that started it (a hand-over
 * from the popover closes the settings), so its end or its failure is still there to see and retry.
 */
export function createSignOutStore(): SignOutStore {
  return createStore(signOutReducer, CLOSED);
}

/** Leaving the settings drops a confirmation not yet given; a run, or how it ended, stays. */
export function leftSettings(state: SignOutState): SignOutEvent | null {
  return state.status === "confirming" ? { type: "close" } : null;
}

export type StepStatus = "done" | "current" | "failed" | "pending";

/** Each step of a running or failed run with how it stands. */
export function stepStatuses(state: SignOutState): { step: SignOutStep; status: StepStatus }[] {
  if (state.status !== "running" && state.status !== "failed") return [];
  return state.steps.map((step, index) => ({
    step,
    status:
      index < state.current
        ? "done"
        : index > state.current
          ? "pending"
          : state.status === "failed"
            ? "failed"
            : "current",
  }));
}

/** Retrying a failed run takes the failed step and those after it; the done ones are not repeated. */
export function remainingSteps(state: SignOutState): SignOutStep[] {
  return state.status === "failed" ? state.steps.slice(state.current) : [];
}

export interface SignOutCalls {
  disconnect(agent: string, options: { record: false }): Promise<OperationResult<unknown>>;
  logout(): Promise<unknown>;
  /** Receives "failed" and "advanced". */
  send(event: SignOutEvent): void;
  logError(message: string, error: unknown): void;
  /** A finished step, for the developer console only. */
  note(message: string): void;
}

/** One pass over the steps; the first failure stops it and the steps after it do not run. */
export async function runSignOut(
  steps: readonly SignOutStep[],
  calls: SignOutCalls,
): Promise<void> {
  for (const step of steps) {
    try {
      if (step.type === "disconnect") {
        const result = await calls.disconnect(step.agent, { record: false });
        if (!result.ok) throw result.error;
      } else {
        await calls.logout();
      }
    } catch (error) {
      calls.logError(`settings: sign-out stopped at "${stepLabel(step)}"`, error);
      calls.send({ type: "failed", error });
      return;
    }
    calls.note(`settings: sign-out step "${stepLabel(step)}" done`);
    calls.send({ type: "advanced" });
  }
}
