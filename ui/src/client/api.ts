// The table of calls to the companion program: one method per command line, each resolving to the
// reply data of its run or failing with the client's typed errors.
import { parseProgressLine } from "./envelope";
import { InstallTimedOut, ShellError } from "./errors";
import {
  readInstallEvent,
  readLoginEvent,
  type AgentConfig,
  type DeleteItem,
  type DeleteSessionsResult,
  type DisconnectResult,
  type DoctorReport,
  type InstallEvent,
  type InstallResult,
  type LoginEvent,
  type LoginResult,
  type Overview,
  type PrepareResult,
  type Preview,
  type Route,
  type RouteDraft,
  type SessionList,
  type SetResult,
  type SpeedReport,
  type Surface,
  type UninstallResult,
  type VersionsReply,
} from "./records";
import type { Runner } from "./runner";

/** Time limit of one batch of session deletions. */
export const DELETE_SESSIONS_TIMEOUT_MS = 300_000;

// Absent and null options alike are left out of the argument vector.
export interface OpenOptions {
  dir?: string | null;
  surface?: Surface | null;
  session?: string | null;
  /** Continue the latest session; the application never asks. */
  continue?: boolean;
}

export interface SessionsOptions {
  dir?: string | null;
  limit?: number | null;
}

export interface CliApi {
  overview(): Promise<Overview>;
  /** `route`: "own", "yut" or a route id. */
  connect(agent: string, route?: string | null): Promise<unknown>;
  routes(): Promise<Route[]>;
  addRoute(draft: RouteDraft, key: string): Promise<unknown>;
  removeRoute(routeId: string): Promise<unknown>;
  fetchRouteModels(url: string, key: string): Promise<string[]>;
  /** Without a route id the agent goes back to the gateway. */
  setRouteDefault(agent: string, routeId?: string | null): Promise<unknown>;
  disconnect(agent: string): Promise<DisconnectResult>;
  preview(agent: string): Promise<Preview>;
  config(agent: string): Promise<AgentConfig>;
  set(agent: string, field: string, value: string, dryRun?: boolean): Promise<SetResult>;
  install(
    agent: string,
    listener: (event: InstallEvent) => void,
    surface?: Surface | null,
  ): Promise<InstallResult>;
  prepare(agent: string, listener: (event: InstallEvent) => void): Promise<PrepareResult>;
  uninstall(
    agent: string,
    listener: (event: InstallEvent) => void,
    surface?: Surface | null,
  ): Promise<UninstallResult>;
  open(agent: string, options?: OpenOptions): Promise<unknown>;
  sessions(agent: string, options?: SessionsOptions): Promise<SessionList>;
  deleteSessions(agent: string, items: readonly DeleteItem[]): Promise<DeleteSessionsResult>;
  doctor(): Promise<DoctorReport>;
  models(): Promise<string[]>;
  /** No models: the program's default models. `limitMs` is the speed budget of the run. */
  speedtest(models: readonly string[], limitMs: number): Promise<SpeedReport>;
  versions(agent: string): Promise<VersionsReply>;
  loginWithBrowser(listener: (event: LoginEvent) => void): Promise<LoginResult>;
  loginWithKey(key: string): Promise<LoginResult>;
  logout(): Promise<unknown>;
}

/** `--dir=` before an item's id unless the previous item had the same folder. */
export function deleteSessionsArgs(agent: string, items: readonly DeleteItem[]): string[] {
  const args = ["desktop", "delete-sessions", agent];
  let previous: string | undefined;
  items.forEach((item, index) => {
    if (index === 0 || item.dir !== previous) args.push(`--dir=${item.dir}`);
    args.push(`--id=${item.id}`);
    previous = item.dir;
  });
  return args;
}

/** All `--model=` first, in the draft's order, then `--long-context=` for each flagged model. */
export function addRouteArgs(draft: RouteDraft): string[] {
  return [
    "route",
    "add",
    ...draft.protocols,
    "--json",
    `--name=${draft.name}`,
    `--url=${draft.url}`,
    ...draft.models.map((model) => `--model=${model.name}`),
    ...draft.models
      .filter((model) => model.longContext)
      .map((model) => `--long-context=${model.name}`),
  ];
}

export function openArgs(agent: string, options: OpenOptions = {}): string[] {
  const args = ["desktop", "open", agent];
  if (options.dir != null) args.push(`--dir=${options.dir}`);
  if (options.surface != null) args.push(`--surface=${options.surface}`);
  if (options.session != null) args.push(`--session=${options.session}`);
  else if (options.continue) args.push("--continue");
  return args;
}

// A run cut short by the shell's limits reads, for installs, as a stopped install.
async function asInstall<T>(run: Promise<T>): Promise<T> {
  try {
    return await run;
  } catch (error) {
    if (error instanceof ShellError) {
      const failure = error.failure;
      if (failure.kind === "timeout" || failure.kind === "stalled") {
        throw new InstallTimedOut(failure.kind, failure.seconds);
      }
    }
    throw error;
  }
}

function progress<E>(read: (datum: unknown) => E | null, listener: (event: E) => void) {
  return (line: string) => {
    const event = read(parseProgressLine(line));
    if (event !== null) listener(event);
  };
}

export function createCliApi(runner: Runner): CliApi {
  const call = <T>(args: string[], options?: { stdin?: string; timeoutMs?: number }) =>
    runner.call(args, options) as Promise<T>;
  const withSurface = (args: string[], surface: Surface | null | undefined) =>
    surface == null ? args : [...args, `--surface=${surface}`];

  return {
    overview: () => call(["desktop", "overview"]),
    connect: (agent, route) =>
      call(
        route == null
          ? ["desktop", "connect", agent]
          : ["desktop", "connect", agent, `--route=${route}`],
      ),
    routes: () => call(["route", "--json"]),
    addRoute: (draft, key) => call(addRouteArgs(draft), { stdin: key }),
    removeRoute: (routeId) => call(["route", "remove", routeId, "--json"]),
    fetchRouteModels: (url, key) =>
      call(["route", "models", "--json", `--url=${url}`], { stdin: key }),
    setRouteDefault: (agent, routeId) =>
      call(["route", "default", agent, routeId ?? "yut", "--json"]),
    disconnect: (agent) => call(["desktop", "disconnect", agent]),
    preview: (agent) => call(["desktop", "preview", agent]),
    config: (agent) => call(["desktop", "config", agent]),
    set: (agent, field, value, dryRun = false) =>
      call(
        dryRun
          ? ["desktop", "set", agent, field, value, "--dry-run"]
          : ["desktop", "set", agent, field, value],
      ),
    install: (agent, listener, surface) =>
      asInstall(
        runner.yutStream(
          withSurface(["desktop", "install", agent], surface),
          progress(readInstallEvent, listener),
        ) as Promise<InstallResult>,
      ),
    prepare: (agent, listener) =>
      asInstall(
        runner.yutStream(
          ["desktop", "prepare", agent],
          progress(readInstallEvent, listener),
        ) as Promise<PrepareResult>,
      ),
    uninstall: (agent, listener, surface) =>
      runner.yutStream(
        withSurface(["desktop", "uninstall", agent], surface),
        progress(readInstallEvent, listener),
      ) as Promise<UninstallResult>,
    open: (agent, options) => call(openArgs(agent, options)),
    sessions: (agent, options = {}) => {
      const args = ["desktop", "sessions", agent];
      if (options.dir != null) args.push(`--dir=${options.dir}`);
      if (options.limit != null) args.push(`--limit=${options.limit}`);
      return call(args);
    },
    deleteSessions: (agent, items) =>
      call(deleteSessionsArgs(agent, items), { timeoutMs: DELETE_SESSIONS_TIMEOUT_MS }),
    doctor: () => call(["desktop", "doctor"]),
    models: () => call(["desktop", "models"]),
    speedtest: (models, limitMs) =>
      call(["desktop", "speedtest", ...models], { timeoutMs: limitMs }),
    versions: (agent) => call(["desktop", "versions", agent]),
    loginWithBrowser: (listener) =>
      runner.yutStream(
        ["login", "--json"],
        progress(readLoginEvent, listener),
      ) as Promise<LoginResult>,
    loginWithKey: (key) => call(["login", "--json", "--with-key"], { stdin: key }),
    logout: () => call(["logout", "--json"]),
  };
}
