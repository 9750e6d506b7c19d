// The window's application: its store and the actions, the only road from the views to the
// companion program. The actions keep the views consistent with the program's state: one overview
// refresh at a time, a refresh after every call that changes something, the per-agent operation
// machine, and a quiet period after the window's own calls during which file changes are ignored.
import type { CliApi, OpenOptions } from "../client/api";
import { InstallFailed, UninstallFailed } from "../client/errors";
import type {
  AgentConfig,
  DeleteItem,
  DeleteResult,
  DisconnectResult,
  DoctorReport,
  InstallEvent,
  InstallResult,
  LoginEvent,
  LoginResult,
  Overview,
  PrepareResult,
  Preview,
  Route,
  RouteDraft,
  SessionList,
  SetResult,
  Surface,
  UninstallResult,
  VersionsReply,
} from "../client/records";
import { logError } from "../messages/logger";
import {
  appReducer,
  initialAppState,
  operationState,
  readyOverview,
  showsRemembered,
  type AppEvent,
  type AppState,
  type MainView,
  type NewToast,
  type SettingsSection,
} from "./appState";
import { dropCached, windowCache, type LoaderCache } from "./loader";
import { allows, IllegalTransition, type StartEvent } from "./operation";
import { createSpeedStore, type SpeedStore } from "./speed";
import { createStore, type Store } from "./store";

export type AppStore = Store<AppState, AppEvent>;

export type OperationResult<T> = { ok: true; value: T } | { ok: false; error: unknown };

export interface RecordOption {
  /** False: a failure is dismissed at once instead of staying on the page. Default true. */
  record?: boolean;
}

export interface DeleteSessionsOutcome {
  agent: string;
  results: DeleteResult[];
  stopped: { error: unknown } | null;
}

/** How many sessions one listing asks for. */
export const SESSIONS_LIMIT = 200;

/** Session ids sent per call of `desktop delete-sessions`. */
export const DELETE_BATCH = 10;
/** How long after the window's own last call a file change is taken to be its echo. */
export const QUIET_MS = 1_500;
/** The disconnect note that is not shown as a toast. */
const SILENT_NOTE = "setup.note.claudeSessions";
/** Output lines an uninstall failure carries. */
const UNINSTALL_OUTPUT_LINES = 40;

export interface Actions {
  refresh(): Promise<void>;
  refreshAfterChange(): Promise<void>;
  /** Called after every overview load, successful or not; gives its remover. */
  onRefreshed(listener: () => void): () => void;
  sessions(agent: string): Promise<SessionList>;
  config(agent: string): Promise<AgentConfig>;
  preview(agent: string): Promise<Preview>;
  doctor(): Promise<DoctorReport>;
  versions(agent: string): Promise<VersionsReply>;
  deleteSessions(agent: string, items: readonly DeleteItem[]): Promise<DeleteSessionsOutcome>;
  select(agent: string): void;
  show(view: MainView): void;
  openSettings(section?: SettingsSection): void;
  closeSettings(): void;
  connect(
    agent: string,
    options?: { route?: string | null } & RecordOption,
  ): Promise<OperationResult<unknown>>;
  disconnect(agent: string, options?: RecordOption): Promise<OperationResult<DisconnectResult>>;
  setModel(
    agent: string,
    model: string,
    options?: RecordOption,
  ): Promise<OperationResult<SetResult>>;
  setField(
    agent: string,
    field: string,
    value: string,
    options?: RecordOption,
  ): Promise<OperationResult<SetResult>>;
  install(
    agent: string,
    listener: (event: InstallEvent) => void,
    options?: { surface?: Surface | null } & RecordOption,
  ): Promise<OperationResult<InstallResult>>;
  prepare(
    agent: string,
    listener: (event: InstallEvent) => void,
  ): Promise<OperationResult<PrepareResult>>;
  uninstall(
    agent: string,
    options: { surface?: Surface | null } & RecordOption,
    listener?: (event: InstallEvent) => void,
  ): Promise<OperationResult<UninstallResult>>;
  /** A failed operation back to idle. */
  dismiss(agent: string): void;
  open(agent: string, options?: OpenOptions): Promise<unknown>;
  loginWithBrowser(listener: (event: LoginEvent) => void): Promise<LoginResult>;
  loginWithKey(key: string): Promise<LoginResult>;
  logout(): Promise<unknown>;
  routes(): Promise<Route[]>;
  fetchRouteModels(address: string, key: string): Promise<string[]>;
  addRoute(route: RouteDraft, key: string): Promise<void>;
  removeRoute(routeId: string): Promise<void>;
  /** Without a route id the agent goes back to the gateway. */
  setRouteDefault(agent: string, routeId?: string | null): Promise<void>;
  toast(toast: NewToast): void;
  dismissToast(id: number): void;
}

/** The program's reads that change nothing and so go around the actions and their refresh. */
export type UntrackedReads = Pick<CliApi, "models">;

export interface App {
  store: AppStore;
  actions: Actions;
  reads: UntrackedReads;
  /** The window's speed tests, kept for the window's life. */
  speed: SpeedStore;
}

export interface AppOptions {
  /** Reads the remembered overview (main window). */
  remembered?: () => Promise<Overview | null>;
  /** Called with every overview that loaded (main window: registers the watched files). */
  onLoaded?: (overview: Overview) => void;
  now?: () => number;
  /** The loader cache whose "config:" entries each loaded overview makes stale. */
  cache?: LoaderCache;
}

export function createApp(api: CliApi, options: AppOptions = {}): App {
  const { remembered, onLoaded, now = Date.now, cache = windowCache } = options;
  const store: AppStore = createStore(appReducer, initialAppState);
  const dispatch = (event: AppEvent) => store.dispatch(event);
  const refreshed = new Set<() => void>();

  // --- Single-flight refresh: any number of requests during a load cause one more load.
  let running: Promise<void> | null = null;
  let again = false;

  async function loadOverview(): Promise<void> {
    dispatch({ type: "overview", event: { type: "requested" } });
    let overview: Overview | undefined;
    try {
      overview = await api.overview();
    } catch (error) {
      logError("overview: load failed", error);
      dispatch({ type: "overview", event: { type: "failed", error } });
    }
    if (overview !== undefined) {
      dropCached("config:", cache);
      dispatch({ type: "overview", event: { type: "loaded", overview } });
      try {
        onLoaded?.(overview);
      } catch (error) {
        logError("overview: handling the loaded one failed", error);
      }
    }
    for (const listener of [...refreshed]) {
      try {
        listener();
      } catch (error) {
        // One view's listener must not stop the others or fail the refresh.
        logError("overview: refresh listener failed", error);
      }
    }
  }

  function refresh(): Promise<void> {
    if (running !== null) {
      again = true;
      return running;
    }
    running = (async () => {
      try {
        do {
          again = false;
          await loadOverview();
        } while (again);
      } finally {
        running = null;
      }
    })();
    return running;
  }

  // --- Counted calls: each is followed by a refresh before its result is handed back.
  let inFlight = 0;
  let lastEnd: number | null = null;

  async function counted<T>(call: () => Promise<T>): Promise<T> {
    inFlight += 1;
    let outcome: OperationResult<T>;
    try {
      outcome = { ok: true, value: await call() };
    } catch (error) {
      outcome = { ok: false, error };
    } finally {
      inFlight -= 1;
      lastEnd = now();
    }
    await refresh();
    if (!outcome.ok) throw outcome.error;
    return outcome.value;
  }

  function refreshAfterChange(): Promise<void> {
    if (inFlight > 0) return Promise.resolve();
    const at = now();
    // A clock that went back counts as the quiet period having passed.
    if (lastEnd !== null && at >= lastEnd && at - lastEnd < QUIET_MS) return Promise.resolve();
    return refresh();
  }

  // --- The operation runner.
  async function runOperation<T>(
    agent: string,
    event: StartEvent,
    call: () => Promise<T>,
    record = true,
  ): Promise<OperationResult<T>> {
    if (showsRemembered(store.getSnapshot())) await refresh();
    const state = store.getSnapshot();
    const found = readyOverview(state)?.agents.find((candidate) => candidate.id === agent);
    if (found === undefined || !allows(found.connection, event)) {
      throw new IllegalTransition(operationState(state, agent), event);
    }
    dispatch({ type: "operation", agent, event });
    try {
      const value = await counted(call);
      dispatch({ type: "operation", agent, event: "succeeded" });
      return { ok: true, value };
    } catch (error) {
      logError(`operation: ${event} ${agent} failed`, error);
      dispatch({ type: "operation", agent, event: "failed", error });
      if (!record) dispatch({ type: "operation", agent, event: "dismiss" });
      return { ok: false, error };
    }
  }

  async function deleteSessions(
    agent: string,
    items: readonly DeleteItem[],
  ): Promise<DeleteSessionsOutcome> {
    const results: DeleteResult[] = [];
    for (let start = 0; start < items.length; start += DELETE_BATCH) {
      const batch = items.slice(start, start + DELETE_BATCH);
      try {
        const reply = await api.deleteSessions(agent, batch);
        results.push(...reply.results);
      } catch (error) {
        logError(`actions: delete sessions ${agent} stopped`, error);
        for (const item of batch) {
          results.push({ id: item.id, status: "failed", reason: "unknown-result" });
        }
        for (const item of items.slice(start + DELETE_BATCH)) {
          results.push({ id: item.id, status: "failed", reason: "not-sent" });
        }
        return { agent, results, stopped: { error } };
      }
    }
    return { agent, results, stopped: null };
  }

  const toast = (next: NewToast) => dispatch({ type: "toasted", toast: next });

  const actions: Actions = {
    refresh,
    refreshAfterChange,
    onRefreshed(listener) {
      // A wrapper per registration, so registering the same function twice needs two removals.
      const entry = () => listener();
      refreshed.add(entry);
      return () => {
        refreshed.delete(entry);
      };
    },
    sessions: (agent) => api.sessions(agent, { limit: SESSIONS_LIMIT }),
    config: (agent) => api.config(agent),
    preview: (agent) => api.preview(agent),
    doctor: () => api.doctor(),
    versions: (agent) => api.versions(agent),
    deleteSessions,
    select: (agent) => dispatch({ type: "selected", agent }),
    show: (view) => dispatch({ type: "viewed", view }),
    openSettings: (section) =>
      dispatch(
        section === undefined ? { type: "settings-opened" } : { type: "settings-opened", section },
      ),
    closeSettings: () => dispatch({ type: "settings-closed" }),
    connect: (agent, options = {}) =>
      runOperation(agent, "connect", () => api.connect(agent, options.route), options.record),
    async disconnect(agent, options = {}) {
      const result = await runOperation(
        agent,
        "disconnect",
        () => api.disconnect(agent),
        options.record,
      );
      if (result.ok) {
        for (const note of result.value.notes ?? []) {
          if (note.key !== SILENT_NOTE)
            toast({ tone: "warning", message: note.text, lasting: true });
        }
      }
      return result;
    },
    setModel: (agent, model, options = {}) =>
      runOperation(agent, "connect", () => api.set(agent, "model", model), options.record),
    setField: (agent, field, value, options = {}) =>
      runOperation(agent, "connect", () => api.set(agent, field, value), options.record),
    install: (agent, listener, options = {}) =>
      runOperation(
        agent,
        "install",
        async () => {
          const reply = await api.install(agent, listener, options.surface ?? null);
          if (!reply.ok) throw new InstallFailed(reply.exitCode);
          return reply;
        },
        options.record,
      ),
    prepare: (agent, listener) =>
      runOperation(agent, "install", async () => {
        const reply = await api.prepare(agent, listener);
        if (!reply.ok) throw new InstallFailed(reply.exitCode);
        return reply;
      }),
    uninstall: (agent, options, listener) =>
      runOperation(
        agent,
        "uninstall",
        async () => {
          let command: string | null = null;
          const output: string[] = [];
          const reply = await api.uninstall(
            agent,
            (event) => {
              // Only texts are kept: the failure's message is built from them.
              if (event.type === "started") {
                if (typeof event.command === "string") command = event.command;
              } else if (event.type === "output" && typeof event.line === "string") {
                output.push(event.line);
                if (output.length > UNINSTALL_OUTPUT_LINES) output.shift();
              }
              listener?.(event);
            },
            options.surface ?? null,
          );
          if (!reply.ok) {
            throw new UninstallFailed(reply.exitCode, {
              disconnected: reply.disconnected,
              command,
              output,
            });
          }
          return reply;
        },
        options.record,
      ),
    dismiss: (agent) => dispatch({ type: "operation", agent, event: "dismiss" }),
    open: (agent, openOptions) => counted(() => api.open(agent, openOptions)),
    loginWithBrowser: (listener) => counted(() => api.loginWithBrowser(listener)),
    loginWithKey: (key) => counted(() => api.loginWithKey(key)),
    logout: () => counted(() => api.logout()),
    routes: () => api.routes(),
    fetchRouteModels: (address, key) => api.fetchRouteModels(address, key),
    addRoute: async (route, key) => {
      await counted(() => api.addRoute(route, key));
    },
    removeRoute: async (routeId) => {
      await counted(() => api.removeRoute(routeId));
    },
    setRouteDefault: async (agent, routeId) => {
      await counted(() => api.setRouteDefault(agent, routeId ?? null));
    },
    toast,
    dismissToast: (id) => dispatch({ type: "toast-dismissed", id }),
  };

  if (remembered !== undefined) {
    Promise.resolve()
      .then(remembered)
      .then(
        (overview) => {
          if (overview !== null)
            dispatch({ type: "overview", event: { type: "remembered", overview } });
        },
        (error: unknown) => logError("overview: reading the remembered one failed", error),
      );
  }

  const reads: UntrackedReads = { models: () => api.models() };
  const speed = createSpeedStore((models, limitMs) => api.speedtest(models, limitMs), now);
  return { store, actions, reads, speed };
}
