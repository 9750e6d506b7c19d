// The reply records as the front end reads them: every field it reads, with its type and, for
// enumerated texts, the values it knows. `problems` lists where a value breaks its shape.
import { CONFIG_GROUPS, CONNECTIONS, ROUTE_PROTOCOLS } from "../../../ui/src/client/records";

type Shape = (value: unknown, at: string) => string[];

const ok: string[] = [];
const kind =
  (name: string, test: (value: unknown) => boolean): Shape =>
  (value, at) =>
    test(value) ? ok : [`${at}: expected ${name}, got ${JSON.stringify(value)}`];

export const text = kind("text", (value) => typeof value === "string");
export const num = kind("number", (value) => typeof value === "number" && Number.isFinite(value));
export const flag = kind("flag", (value) => typeof value === "boolean");
export const any: Shape = () => ok;
export const oneOf = (...values: readonly unknown[]) =>
  kind(values.map((value) => JSON.stringify(value)).join("|"), (value) => values.includes(value));
export const orNull =
  (shape: Shape): Shape =>
  (value, at) =>
    value === null ? ok : shape(value, at);
export const list =
  (shape: Shape): Shape =>
  (value, at) =>
    Array.isArray(value)
      ? value.flatMap((item, index) => shape(item, `${at}[${index}]`))
      : [`${at}: expected a list`];

/** Keys ending in "?" may be absent. */
export const record =
  (fields: Record<string, Shape>): Shape =>
  (value, at) => {
    if (typeof value !== "object" || value === null || Array.isArray(value)) {
      return [`${at}: expected an object, got ${JSON.stringify(value)}`];
    }
    const object = value as Record<string, unknown>;
    return Object.entries(fields).flatMap(([key, shape]) => {
      const optional = key.endsWith("?");
      const name = optional ? key.slice(0, -1) : key;
      if (!(name in object)) return optional ? ok : [`${at}.${name}: missing`];
      return shape(object[name], `${at}.${name}`);
    });
  };

export function problems(shape: Shape, value: unknown): string[] {
  return shape(value, "reply");
}

const surface = oneOf("app", "cli");
const purpose = record({ text });
const problem = record({ message: text, "hint?": text });
const connection = oneOf(...CONNECTIONS);
const group = oneOf(...CONFIG_GROUPS);
const outdated = orNull(oneOf("key", "login", "models", "route"));
const applies = oneOf("immediate", "new-session", "no-restart", "restart");

export const agentVersion = record({ surface, check: text, latest: orNull(text), fresh: flag });

export const agent = record({
  id: text,
  name: text,
  connection,
  mode: text,
  surfaces: list(text),
  experimental: flag,
  installed: flag,
  appPath: orNull(text),
  appVersion: orNull(text),
  cliVersion: orNull(text),
  versions: list(agentVersion),
  configFile: orNull(text),
  routeId: orNull(text),
  routes: list(record({ id: text, name: text, host: text, source: text })),
  standby: flag,
  defaultModel: orNull(text),
  modelSelectable: flag,
  outdated,
  problem: orNull(problem),
  routesProblem: orNull(problem),
  restartRequired: flag,
  confirms: record({ connect: flag, disconnect: flag }),
  installable: flag,
  downloadUrl: orNull(text),
  installs: list(
    record({
      surface,
      installed: flag,
      way: orNull(oneOf("command", "handoff", "page")),
      removal: orNull(oneOf("trash", "command", "settings")),
    }),
  ),
  bundledCode: orNull(record({ version: text, state: text })),
});

export const account = record({
  check: text,
  daysLeft: orNull(num),
  balance: orNull(num),
  unlimited: flag,
  keyAvailable: orNull(num),
  keyUsed: orNull(num),
  keyPreview: text,
  keyName: orNull(text),
  source: oneOf("env", "file"),
  expiresAt: orNull(num),
});

export const overview = record({
  agents: list(agent),
  recents: list(record({ agent: text, dir: orNull(text), at: num })),
  account: orNull(account),
  gatewayHost: text,
  version: text,
});

export const agentConfig = record({
  file: text,
  state: text,
  items: list(
    record({
      key: text,
      value: text,
      current: orNull(text),
      group,
      purpose,
      "state?": oneOf("edited", "missing", "unknown"),
      "onDisconnect?": oneOf("keep"),
    }),
  ),
  ownedFiles: list(record({ path: text, purpose, exists: flag })),
  kept: list(text),
  backup: orNull(text),
  outdated: any,
  changes: list(record({ key: text, written: orNull(text), wanted: orNull(text) })),
  models: orNull(record({ added: list(text), removed: list(text) })),
  fields: list(
    record({
      key: text,
      label: text,
      description: text,
      applies,
      value: text,
      resolved: orNull(text),
      editable: flag,
      reason: orNull(purpose),
      options: list(
        record({
          value: text,
          label: text,
          supported: flag,
          reason: orNull(purpose),
          note: orNull(text),
          risk: text,
        }),
      ),
    }),
  ),
});

const previewEntry = record({ key: text, value: text, group, purpose });
export const preview = record({
  file: text,
  exists: flag,
  replaces: list(previewEntry),
  writes: list(previewEntry),
  ownedFiles: list(record({ path: text, group, purpose })),
});

export const setResult = record({
  conflicts: list(record({ label: text, value: text, reason: orNull(purpose) })),
  "applies?": applies,
});

export const disconnectResult = record({ "notes?": list(record({ key: text, text })) });

const date = kind(
  "a date text",
  (value) => typeof value === "string" && !Number.isNaN(Date.parse(value)),
);
export const sessionList = record({
  agent: text,
  supported: flag,
  sessions: list(
    record({
      id: text,
      dir: text,
      title: orNull(text),
      updatedAt: date,
      branch: orNull(text),
      blocked: orNull(oneOf("missing-dir")),
      action: text,
    }),
  ),
  deletable: flag,
  line: orNull(oneOf("yut", "own")),
});

export const deleteSessionsResult = record({
  results: list(
    record({ id: text, status: oneOf("deleted", "not-found", "failed"), "reason?": text }),
  ),
});

export const doctorReport = record({
  version: text,
  gateway: text,
  checks: list(
    record({
      id: text,
      group: oneOf("account", "tools", "other"),
      status: oneOf("ok", "warn", "fail"),
      message: text,
      "hint?": text,
      "agent?": text,
      "setup?": record({ connection, outdated }),
    }),
  ),
});

export const speedReport = record({
  connectMs: num,
  results: list(
    record({
      model: text,
      ok: flag,
      "error?": record({ code: text, message: text, "status?": num }),
      ttftMs: orNull(num),
      totalMs: orNull(num),
      tokensPerSecond: orNull(num),
    }),
  ),
});

export const versionsReply = record({ surfaces: list(agentVersion) });

export const route = record({
  id: text,
  name: text,
  source: oneOf("builtin", "manual"),
  protocols: list(oneOf(...ROUTE_PROTOCOLS)),
  baseUrl: text,
});

const exitCode = orNull(num);
export const installResult = record({
  ok: flag,
  exitCode,
  handoff: orNull(oneOf("installer", "app", "page")),
});
export const prepareResult = record({ ok: flag, exitCode });
export const uninstallResult = record({
  ok: flag,
  exitCode,
  disconnected: flag,
  handoff: orNull(text),
});
export const loginResult = record({ envOverride: flag });
export const loginEvent = record({ event: text, url: text });

const installEvents: Record<string, Shape> = {
  started: record({ command: text }),
  alive: record({}),
  output: record({ line: text }),
  stage: record({ stage: oneOf("download", "check", "unpack", "verify", "reveal") }),
  progress: record({ at: num, received: num, total: orNull(num) }),
  finished: record({ ok: flag, exitCode }),
};
export const installEvent: Shape = (value, at) => {
  const type = (value as { type?: unknown }).type;
  const shape = typeof type === "string" ? installEvents[type] : undefined;
  return shape === undefined ? [`${at}: unknown event ${JSON.stringify(value)}`] : shape(value, at);
};
