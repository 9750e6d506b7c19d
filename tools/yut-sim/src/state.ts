// The double's state, one JSON file in its state folder, so that consecutive runs see each other's
// effects. Tests may edit it between runs (for example to put an agent into another connection
// state); a missing or unreadable file is seeded afresh.
import { existsSync } from "node:fs";
import { AGENTS, type AgentProfile, type RouteProtocol, type Surface } from "./catalog";
import type { Context } from "./context";
import { readJson, writeJson } from "./files";
import type { Paths } from "./paths";
import { seedState } from "./seed";
import { observedConnection } from "./settings";

export type Connection =
  | "unsupported"
  | "absent"
  | "available"
  | "connected"
  | "connected-edited"
  | "broken-helper"
  | "broken-file"
  | "overridden"
  | "foreign"
  | "standby"
  | "outdated"
  | "unreadable";

export interface SessionState {
  id: string;
  dir: string;
  title: string | null;
  updatedAt: string;
  branch: string | null;
  /** Made on the other line, so continuing it forks it. */
  fork: boolean;
  /** Still running; cannot be deleted. */
  active: boolean;
  /** Why the agent's command line refuses to delete it (tests set it: "ambiguous", "exit-1"...). */
  refuse?: string;
}

export interface AgentState {
  connection: Connection;
  /** Installed version of each form, absent when not installed. */
  versions: Partial<Record<Surface, string>>;
  routeId: string | null;
  /** The agent's own settings are kept aside while the gateway is in use. */
  standby: boolean;
  /** The agent had settings of its own before the first connection. */
  ownSettings: boolean;
  defaultModel: string | null;
  outdated: "key" | "login" | "models" | "route" | null;
  restartRequired: boolean;
  /** The version check of this form is not current; `desktop versions` refreshes it. */
  stale: Surface[];
  preferences: Record<string, string>;
  bundledCode: { version: string; state: string } | null;
  sessions: SessionState[];
}

export interface RouteState {
  id: string;
  name: string;
  protocols: RouteProtocol[];
  baseUrl: string;
  /** The provider's key, written into the agents' files as the gateway key would be. */
  key: string;
  models: string[];
  longContext: string[];
}

export interface AccountState {
  check: string;
  daysLeft: number | null;
  balance: number | null;
  unlimited: boolean;
  keyAvailable: number | null;
  keyUsed: number | null;
}

export interface State {
  agents: Record<string, AgentState>;
  routes: RouteState[];
  account: AccountState;
}

export function blank(profile: AgentProfile): AgentState {
  return {
    connection: "absent",
    versions: {},
    routeId: null,
    standby: false,
    ownSettings: false,
    defaultModel: null,
    outdated: null,
    restartRequired: false,
    stale: [],
    preferences: {},
    bundledCode:
      profile.bundledCode === null ? null : { version: profile.bundledCode, state: "ready" },
    sessions: [],
  };
}

/** Routes live in "routes.json" of the data folder; an older state file still holds them. */
function isState(value: unknown): value is Omit<State, "routes"> & { routes?: RouteState[] } {
  if (typeof value !== "object" || value === null) return false;
  const state = value as Partial<State>;
  return (
    typeof state.agents === "object" &&
    state.agents !== null &&
    (state.routes === undefined || Array.isArray(state.routes)) &&
    typeof state.account === "object" &&
    state.account !== null
  );
}

// The states whose "routes.json" exists but could not be read: it is reported, never overwritten.
const unreadableRoutes = new WeakSet<State>();

export function routesUnreadable(state: State): boolean {
  return unreadableRoutes.has(state);
}

/** The routes of an existing "routes.json", or undefined when it cannot be read. */
function readRoutes(paths: Paths): RouteState[] | undefined {
  const value = readJson(paths.routes);
  return Array.isArray(value) ? (value as RouteState[]) : undefined;
}

// What a run read from the agents' files in place of their recorded connection, by state object.
const observations = new WeakMap<
  State,
  Map<string, { recorded: Connection; observed: Connection }>
>();

/** The recorded state with each connection as the agent's file now shows it. */
export function loadState(ctx: Context): State {
  const paths = ctx.paths;
  const value = readJson(paths.state);
  let state: State;
  if (isState(value)) {
    // Agents added to the catalogue after the file was written start blank.
    for (const profile of AGENTS) value.agents[profile.id] ??= blank(profile);
    const routes = existsSync(paths.routes) ? readRoutes(paths) : (value.routes ?? []);
    state = { ...value, routes: routes ?? [] };
    if (routes === undefined) unreadableRoutes.add(state);
  } else {
    state = seedState(ctx);
    saveState(paths, state);
  }
  const seen = new Map<string, { recorded: Connection; observed: Connection }>();
  for (const profile of AGENTS) {
    const agent = state.agents[profile.id]!;
    const observed = observedConnection(ctx, state, profile, agent);
    if (observed === agent.connection) continue;
    seen.set(profile.id, { recorded: agent.connection, observed });
    agent.connection = observed;
  }
  observations.set(state, seen);
  return state;
}

export function saveState(paths: Paths, state: State): void {
  // An observed connection that no command changed is not recorded, so that putting the file
  // back as it was brings the connection back too.
  const { routes, ...rest } = structuredClone(state);
  for (const [id, { recorded, observed }] of observations.get(state) ?? []) {
    const agent = rest.agents[id];
    if (agent !== undefined && agent.connection === observed) agent.connection = recorded;
  }
  writeJson(paths.state, rest);
  if (!unreadableRoutes.has(state)) writeJson(paths.routes, routes);
}

/** Reads the latest state, applies one change and writes it back: long runs change only their part. */
export function updateState<T>(ctx: Context, change: (state: State) => T): T {
  const state = loadState(ctx);
  const result = change(state);
  saveState(ctx.paths, state);
  return result;
}
