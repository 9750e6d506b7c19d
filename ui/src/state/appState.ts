// The state of one window: the overview, what is shown, the agents' operations and the toasts;
// the reducer that moves it, and the pure selectors the views share.
import type { Account, Agent, Overview, Recent } from "../client/records";
import type { Toast } from "../messages/toast";
import {
  allows,
  countsAsConnected,
  operationTransition,
  type OperationEvent,
  type OperationState,
  type StartEvent,
} from "./operation";

export type MainView = "agent" | "doctor" | "models" | "usage" | "login";
export const SETTINGS_SECTIONS = ["general", "routes", "account", "about"] as const;
export type SettingsSection = (typeof SETTINGS_SECTIONS)[number];

export type OverviewState =
  | { status: "loading" }
  | { status: "ready"; overview: Overview; remembered?: true }
  | { status: "failed"; error: unknown };

export interface OperationEntry {
  state: OperationState;
  /** Failed only: the error the call ended with. */
  error?: unknown;
  /** Failed only: the state the operation failed from. */
  from?: OperationState;
}

export type { Toast };

export type NewToast = Omit<Toast, "id">;

export interface AppState {
  overview: OverviewState;
  selected: string | null;
  view: MainView;
  settings: SettingsSection | null;
  operations: Readonly<Record<string, OperationEntry>>;
  toasts: readonly Toast[];
  nextToast: number;
}

export type OverviewEvent =
  | { type: "requested" }
  | { type: "remembered"; overview: Overview }
  | { type: "loaded"; overview: Overview }
  | { type: "failed"; error: unknown };

export type AppEvent =
  | { type: "overview"; event: OverviewEvent }
  | { type: "selected"; agent: string }
  | { type: "viewed"; view: MainView }
  | { type: "settings-opened"; section?: SettingsSection }
  | { type: "settings-closed" }
  | { type: "operation"; agent: string; event: OperationEvent; error?: unknown }
  | { type: "toasted"; toast: NewToast }
  | { type: "toast-dismissed"; id: number };

export const initialAppState: AppState = {
  overview: { status: "loading" },
  selected: null,
  view: "agent",
  settings: null,
  operations: {},
  toasts: [],
  nextToast: 1,
};

/** Structural equality of plain data (the overview's JSON). */
export function deepEqual(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  const keysA = Object.keys(a);
  if (keysA.length !== Object.keys(b).length) return false;
  return keysA.every(
    (key) =>
      Object.prototype.hasOwnProperty.call(b, key) &&
      deepEqual((a as Record<string, unknown>)[key], (b as Record<string, unknown>)[key]),
  );
}

export function overviewReducer(state: OverviewState, event: OverviewEvent): OverviewState {
  switch (event.type) {
    case "requested":
      return state.status === "ready" ? state : state.status === "loading" ? state : LOADING;
    case "remembered":
      return state.status === "loading"
        ? { status: "ready", overview: event.overview, remembered: true }
        : state;
    case "loaded":
      if (
        state.status === "ready" &&
        state.remembered !== true &&
        deepEqual(state.overview, event.overview)
      ) {
        return state;
      }
      return { status: "ready", overview: event.overview };
    case "failed":
      return { status: "failed", error: event.error };
  }
}

const LOADING: OverviewState = { status: "loading" };

function operationsReducer(
  operations: AppState["operations"],
  agent: string,
  event: OperationEvent,
  error: unknown,
): AppState["operations"] {
  const current = operations[agent]?.state ?? "idle";
  const next = operationTransition(current, event);
  const rest = { ...operations };
  delete rest[agent];
  if (next === "idle") return rest;
  return {
    ...rest,
    [agent]: next === "failed" ? { state: next, error, from: current } : { state: next },
  };
}

export function appReducer(state: AppState, event: AppEvent): AppState {
  switch (event.type) {
    case "overview": {
      const overview = overviewReducer(state.overview, event.event);
      return overview === state.overview ? state : { ...state, overview };
    }
    case "selected":
      return { ...state, selected: event.agent, view: "agent", settings: null };
    case "viewed":
      return { ...state, view: event.view, settings: null };
    case "settings-opened":
      return { ...state, settings: event.section ?? state.settings ?? "general" };
    case "settings-closed":
      return state.settings === null ? state : { ...state, settings: null };
    case "operation":
      return {
        ...state,
        operations: operationsReducer(state.operations, event.agent, event.event, event.error),
      };
    case "toasted":
      return {
        ...state,
        toasts: [
          ...state.toasts.filter((toast) => toast.message !== event.toast.message),
          { ...event.toast, id: state.nextToast },
        ],
        nextToast: state.nextToast + 1,
      };
    case "toast-dismissed":
      return { ...state, toasts: state.toasts.filter((toast) => toast.id !== event.id) };
  }
}

// --- Selectors -----------------------------------------------------------------------------------

export function readyOverview(state: AppState): Overview | undefined {
  return state.overview.status === "ready" ? state.overview.overview : undefined;
}

export function showsRemembered(state: AppState): boolean {
  return state.overview.status === "ready" && state.overview.remembered === true;
}

const NO_RECENTS: readonly Recent[] = [];

export function recentsOf(state: AppState): readonly Recent[] {
  return readyOverview(state)?.recents ?? NO_RECENTS;
}

const IDLE: OperationEntry = { state: "idle" };

export function operationOf(state: AppState, agent: string): OperationEntry {
  return state.operations[agent] ?? IDLE;
}

export function operationState(state: AppState, agent: string): OperationState {
  return operationOf(state, agent).state;
}

export function canStart(state: AppState, agent: Agent, event: StartEvent): boolean {
  return operationState(state, agent.id) === "idle" && allows(agent.connection, event);
}

export function defaultAgent(overview: Overview): Agent | undefined {
  let best: Recent | undefined;
  for (const recent of overview.recents) {
    if (!overview.agents.some((agent) => agent.id === recent.agent)) continue;
    if (best === undefined || recent.at > best.at) best = recent;
  }
  const chosen = best;
  if (chosen !== undefined) return overview.agents.find((agent) => agent.id === chosen.agent);
  return overview.agents[0];
}

function findAgent(overview: Overview, id: string | null): Agent | undefined {
  return id === null ? undefined : overview.agents.find((agent) => agent.id === id);
}

export function selectedAgent(state: AppState): Agent | undefined {
  const overview = readyOverview(state);
  if (overview === undefined) return undefined;
  return findAgent(overview, state.selected) ?? defaultAgent(overview);
}

/** The agent of the "agent" view and the rail's highlighted row. */
export function pageAgent(state: AppState): Agent | undefined {
  const overview = readyOverview(state);
  if (overview === undefined) return undefined;
  const chosen = findAgent(overview, state.selected);
  if (chosen !== undefined) return chosen;
  const nothingToConnect = overview.agents.every(
    (agent) => agent.connection === "absent" || agent.connection === "unsupported",
  );
  return nothingToConnect ? undefined : selectedAgent(state);
}

/** Desktop agents, then the other stable ones, then the experimental ones; each in overview order. */
export function railParts(overview: Overview): {
  desktop: Agent[];
  cli: Agent[];
  experimental: Agent[];
} {
  const stable = overview.agents.filter((agent) => !agent.experimental);
  return {
    desktop: stable.filter((agent) => agent.surfaces.includes("desktop")),
    cli: stable.filter((agent) => !agent.surfaces.includes("desktop")),
    experimental: overview.agents.filter((agent) => agent.experimental),
  };
}

export function railOrder(overview: Overview): Agent[] {
  const parts = railParts(overview);
  return [...parts.desktop, ...parts.cli, ...parts.experimental];
}

export interface RailGroup {
  id: "installed" | "missing";
  agents: Agent[];
}

export function railGroups(overview: Overview): RailGroup[] {
  const order = railOrder(overview);
  const groups: RailGroup[] = [
    { id: "installed", agents: order.filter((agent) => agent.installed) },
    { id: "missing", agents: order.filter((agent) => !agent.installed) },
  ];
  return groups.filter((group) => group.agents.length > 0);
}

/** What the account can spend now, in US dollars, or null when nothing says. */
export function spendable(account: Account): number | null {
  const limits = [account.balance, account.unlimited ? null : account.keyAvailable].filter(
    (amount): amount is number => amount !== null,
  );
  return limits.length === 0 ? null : Math.min(...limits);
}

export type AccountBanner =
  | { kind: "signed-out" }
  | { kind: "rejected" }
  | { kind: "offline" }
  | { kind: "expiring"; days: number }
  | { kind: "low-balance"; amount: number };

export function accountBanner(overview: Overview): AccountBanner | undefined {
  const account = overview.account;
  if (account === null) {
    const usesGateway = overview.agents.some(
      (agent) => countsAsConnected(agent.connection) && agent.routeId === null,
    );
    return usesGateway ? { kind: "signed-out" } : undefined;
  }
  if (account.check === "rejected") return { kind: "rejected" };
  if (account.check === "unverified") return { kind: "offline" };
  if (account.daysLeft !== null && account.daysLeft <= 7) {
    return { kind: "expiring", days: Math.max(account.daysLeft, 0) };
  }
  const amount = spendable(account);
  if (amount !== null && amount < 1) return { kind: "low-balance", amount };
  return undefined;
}

/** The configuration files of the agents that have one, in the overview's order. */
export function watchedFiles(overview: Overview): string[] {
  return overview.agents.flatMap((agent) => (agent.configFile === null ? [] : [agent.configFile]));
}
