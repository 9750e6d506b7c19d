// Where the main window shows the agent page: the page agent's page, given its own install log and
// the window's one install log sink. The logs live as long as the main window's page.
import { useCallback, useState, useSyncExternalStore } from "react";
import { pageAgent, type AppState } from "../state/appState";
import { useAppSelector } from "../state/bindings";
import { useBridge } from "../state/page";
import { createStore, type Store } from "../state/store";
import { AgentPage } from "./AgentPage";
import {
  applyInstallEvents,
  frameBatcher,
  logOf,
  NO_LOGS,
  type InstallLogEvent,
  type InstallLogs,
} from "./installLog";
import type { InstallSink } from "./operations";

export interface InstallLogsStore {
  store: Store<InstallLogs, InstallLogEvent[]>;
  record: InstallSink;
}

/** The main window's install logs, with one sink for its whole life. */
export function useInstallLogs(): InstallLogsStore {
  const [held] = useState<InstallLogsStore>(() => {
    const store = createStore(applyInstallEvents, NO_LOGS);
    return { store, record: frameBatcher((batch) => store.dispatch(batch)) };
  });
  return held;
}

const agentOf = (state: AppState) => pageAgent(state);

export function AgentPlace({ logs }: { logs: InstallLogsStore }) {
  const agent = useAppSelector(agentOf);
  const bridge = useBridge();
  const id = agent?.id;
  const read = useCallback(
    () => (id === undefined ? undefined : logOf(logs.store.getSnapshot(), id)),
    [logs, id],
  );
  // Only this agent's entry: progress of another agent's run does not redraw the page.
  const log = useSyncExternalStore(logs.store.subscribe, read, read);
  if (agent === undefined) return null;
  return (
    <AgentPage key={agent.id} agent={agent} log={log} record={logs.record} platform={bridge} />
  );
}
