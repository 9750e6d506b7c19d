// The slow reads of one agent's details that several views share: configuration, sessions and
// versions, each through the window's loader cache and kept current after every refresh.
import { useEffect, useRef } from "react";
import type { Agent, AgentConfig, AgentVersion, Connection, SessionList } from "../client/records";
import { readyOverview } from "./appState";
import { useActions, useAppStore, useLoader, type LoaderBinding } from "./bindings";
import { loadedValue } from "./loader";

export const CONFIG_MAX_AGE_MS = 10_000;
export const SESSIONS_MAX_AGE_MS = 5_000;
export const VERSIONS_MAX_AGE_MS = 600_000;

/** Connections whose configuration file YUT wrote and may change behind the view's back. */
const CONFIG_FOLLOWED: readonly Connection[] = [
  "connected",
  "connected-edited",
  "standby",
  "outdated",
  "overridden",
  "broken-helper",
  "broken-file",
];

const NO_SESSIONS: SessionList = {
  agent: "",
  supported: false,
  sessions: [],
  deletable: false,
  line: null,
};

/** Runs the listener after every refresh, with the latest closure the component rendered. */
function useAfterRefresh(listener: () => void): void {
  const actions = useActions();
  const latest = useRef(listener);
  latest.current = listener;
  useEffect(() => actions.onRefreshed(() => latest.current()), [actions]);
}

export function useAgentConfig(
  agent: string | null | undefined,
): LoaderBinding<AgentConfig | null> {
  const actions = useActions();
  const store = useAppStore();
  const binding = useLoader<AgentConfig | null>(
    agent ? () => actions.config(agent) : () => Promise.resolve(null),
    agent ? { cacheKey: `config:${agent}`, maxAgeMs: CONFIG_MAX_AGE_MS } : {},
  );
  useAfterRefresh(() => {
    if (!agent) return;
    const found = readyOverview(store.getSnapshot())?.agents.find((one) => one.id === agent);
    if (found?.configFile != null && CONFIG_FOLLOWED.includes(found.connection)) {
      void binding.reload();
    }
  });
  return binding;
}

export function useAgentSessions(agent: string | null | undefined): LoaderBinding<SessionList> {
  const actions = useActions();
  const binding = useLoader<SessionList>(
    agent ? () => actions.sessions(agent) : () => Promise.resolve(NO_SESSIONS),
    agent ? { cacheKey: `sessions:${agent}`, maxAgeMs: SESSIONS_MAX_AGE_MS } : {},
  );
  useAfterRefresh(() => {
    const status = binding.state.status;
    if (status !== "loading" && status !== "reloading") void binding.reload();
  });
  return binding;
}

/** Whether the agent's own version list leaves checks for `desktop versions` to complete. */
export function versionsNeeded(agent: Agent): boolean {
  return (
    agent.installed &&
    agent.versions.some(
      (entry) => !entry.fresh && entry.check !== "not-installed" && entry.check !== "unsupported",
    )
  );
}

/** The agent's list, with each stale entry replaced by the loaded entry of its surface. */
export function mergeVersions(
  own: readonly AgentVersion[],
  loaded: readonly AgentVersion[] | undefined,
): readonly AgentVersion[] {
  if (loaded === undefined || loaded.length === 0) return own;
  if (own.length === 0) return loaded;
  return own.map((entry) =>
    entry.fresh ? entry : (loaded.find((other) => other.surface === entry.surface) ?? entry),
  );
}

export function versionsKey(agent: Agent): string {
  return `versions:${agent.id}:${agent.appPath === null ? 0 : 1}:${agent.appVersion ?? ""}:${agent.cliVersion ?? ""}`;
}

const NOTHING_LOADED: readonly AgentVersion[] = [];

export interface AgentVersions extends LoaderBinding<readonly AgentVersion[]> {
  /** The agent's list, completed by what was loaded. */
  versions: readonly AgentVersion[];
}

export function useAgentVersions(agent: Agent): AgentVersions {
  const actions = useActions();
  const needed = versionsNeeded(agent);
  const id = agent.id;
  const binding = useLoader<readonly AgentVersion[]>(
    needed
      ? () => actions.versions(id).then((reply) => reply.surfaces)
      : () => Promise.resolve(NOTHING_LOADED),
    needed ? { cacheKey: versionsKey(agent), maxAgeMs: VERSIONS_MAX_AGE_MS } : {},
  );
  return { ...binding, versions: mergeVersions(agent.versions, loadedValue(binding.state)?.value) };
}
