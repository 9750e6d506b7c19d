// Test helpers for the state: a command-line client whose every call is a promise the test
// settles, and small agent and overview records.
import type { CliApi } from "../client/api";
import type {
  Account,
  Agent,
  AgentConfig,
  Overview,
  Session,
  SessionList,
} from "../client/records";
import { pageLanguage } from "../messages/language";
import { createBridge } from "../platform/bridge";
import { createFakeIpc } from "../platform/fakeIpc";
import type { Page } from "./page";
import { createUpdateController } from "./update";
import { setLogSink } from "../messages/logger";

export interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(error: unknown): void;
}

export function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

export interface FakeCall {
  method: keyof CliApi;
  args: unknown[];
  reply: Deferred<unknown>;
}

/** Every method records its call and answers with a deferred the test settles. */
export function fakeApi(): {
  api: CliApi;
  calls: FakeCall[];
  of(method: keyof CliApi): FakeCall[];
} {
  const calls: FakeCall[] = [];
  const api = new Proxy({} as CliApi, {
    get:
      (_target, method) =>
      (...args: unknown[]) => {
        const reply = deferred<unknown>();
        calls.push({ method: method as keyof CliApi, args, reply });
        return reply.promise;
      },
  });
  return { api, calls, of: (method) => calls.filter((call) => call.method === method) };
}

/** Lets every pending promise callback run. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
}

export function agent(fields: Partial<Agent> & { id: string }): Agent {
  return {
    name: fields.id,
    connection: "available",
    mode: "persistent",
    surfaces: ["cli"],
    experimental: false,
    installed: true,
    appPath: null,
    appVersion: null,
    cliVersion: "1.0.0",
    versions: [],
    configFile: null,
    routeId: null,
    routes: [],
    standby: false,
    defaultModel: null,
    modelSelectable: false,
    outdated: null,
    problem: null,
    routesProblem: null,
    restartRequired: false,
    confirms: { connect: false, disconnect: false },
    installable: true,
    downloadUrl: null,
    installs: [],
    bundledCode: null,
    ...fields,
  };
}

export function account(fields: Partial<Account> = {}): Account {
  return {
    check: "ok",
    daysLeft: null,
    balance: 10,
    unlimited: false,
    keyAvailable: null,
    keyUsed: null,
    keyPreview: "sk-…",
    keyName: null,
    source: "file",
    expiresAt: null,
    ...fields,
  };
}

export function overview(fields: Partial<Overview> = {}): Overview {
  return {
    agents: [agent({ id: "codex" })],
    recents: [],
    account: account(),
    gatewayHost: "gw.example",
    version: "1.0.0",
    ...fields,
  };
}

/** An agent's configuration: an intact file with nothing in it unless said otherwise. */
export function agentConfig(fields: Partial<AgentConfig> = {}): AgentConfig {
  return {
    file: "/home/ann/.codex/config.toml",
    state: "intact",
    items: [],
    ownedFiles: [],
    kept: [],
    backup: null,
    outdated: null,
    changes: [],
    models: null,
    fields: [],
    ...fields,
  };
}

/** A page for view tests: a bridge on a scripted shell in a Windows window, in English. */
export function testPage(options: { storage?: () => Storage | undefined } = {}): Page {
  const bridge = createBridge({ ipc: createFakeIpc(), userAgent: "Windows", ...options });
  return {
    bridge,
    language: pageLanguage(() => undefined, "en-US"),
    updates: createUpdateController(bridge.updater),
  };
}

/**
 * For the calling test file: the messages logged by each test (in `logged`), with the console's
 * error output silenced; call at the top level of the file.
 */
export function captureLogs(): { logged: string[] } {
  const capture = { logged: [] as string[] };
  beforeEach(() => {
    capture.logged = [];
    setLogSink((what) => capture.logged.push(what));
    vi.spyOn(console, "error").mockImplementation(() => undefined);
  });
  afterEach(() => {
    setLogSink(null);
    vi.restoreAllMocks();
  });
  return capture;
}

/** One agent's session list, each session resumable and updated now unless said otherwise. */
export function sessionList(
  agentId: string,
  sessions: (Partial<Session> & Pick<Session, "id" | "dir">)[],
): SessionList {
  return {
    agent: agentId,
    supported: true,
    deletable: true,
    line: null,
    sessions: sessions.map((session) => ({
      title: null,
      updatedAt: new Date().toISOString(),
      branch: null,
      blocked: null,
      action: "resume",
      ...session,
    })),
  };
}
