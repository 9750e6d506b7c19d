// The reply records of the companion program, with only the fields this front end reads. Fields
// the program adds are ignored; enumerated texts keep room for values added by newer programs.
import { isRecord } from "./envelope";

/** Connection values of an agent, in the program's order. */
export const CONNECTIONS = [
  "unsupported",
  "absent",
  "available",
  "connected",
  "connected-edited",
  "broken-helper",
  "broken-file",
  "overridden",
  "foreign",
  "standby",
  "outdated",
  "unreadable",
] as const;
export type Connection = (typeof CONNECTIONS)[number];

/** Setting groups of a configuration, in display order. */
export const CONFIG_GROUPS = [
  "gateway",
  "key",
  "cleared",
  "model",
  "catalog",
  "session",
  "profile",
  "preference",
] as const;
export type ConfigGroup = (typeof CONFIG_GROUPS)[number];

/** Protocols a route speaks, in the order the program lists them. */
export const ROUTE_PROTOCOLS = ["anthropic", "responses", "chat"] as const;
export type RouteProtocol = (typeof ROUTE_PROTOCOLS)[number];

/** Error codes of an error envelope that the front end treats specially. */
export const ErrorCodes = {
  usage: "YUT_USAGE",
  keyMalformed: "YUT_KEY_MALFORMED",
  keyInvalid: "YUT_KEY_INVALID",
  installNoNpm: "YUT_INSTALL_NO_NPM",
  installDownloadFailed: "YUT_INSTALL_DOWNLOAD_FAILED",
  rateLimited: "YUT_RATE_LIMITED",
  speedtestTimeout: "YUT_SPEEDTEST_TIMEOUT",
  speedtestUnsupported: "YUT_SPEEDTEST_UNSUPPORTED",
} as const;

/** An installable form of an agent. */
export type Surface = "app" | "cli";

export interface Problem {
  message: string;
  hint?: string;
}

/** The program's explanation of a setting or a file. */
export interface Purpose {
  text: string;
}

export interface AgentVersion {
  surface: Surface;
  /** "update-available", "not-installed", "unsupported" or another text. */
  check: string;
  latest: string | null;
  /** The check is current. */
  fresh: boolean;
}

export interface AgentInstall {
  surface: Surface;
  installed: boolean;
  way: "command" | "handoff" | "page" | null;
  removal: "trash" | "command" | "settings" | null;
}

export interface AgentRoute {
  id: string;
  name: string;
  host: string;
  /** "manual": a route the user added. */
  source: string;
}

export interface BundledCode {
  version: string;
  /** "stuck" when the desktop application could not download it itself. */
  state: string;
}

export interface Agent {
  id: string;
  name: string;
  connection: Connection;
  /** "persistent"; any other value counts as "launch". */
  mode: string;
  /** "desktop" and "cli" are recognised. */
  surfaces: string[];
  experimental: boolean;
  installed: boolean;
  appPath: string | null;
  appVersion: string | null;
  cliVersion: string | null;
  versions: AgentVersion[];
  configFile: string | null;
  routeId: string | null;
  routes: AgentRoute[];
  standby: boolean;
  defaultModel: string | null;
  modelSelectable: boolean;
  outdated: "key" | "login" | "models" | "route" | null;
  problem: Problem | null;
  routesProblem: Problem | null;
  restartRequired: boolean;
  confirms: { connect: boolean; disconnect: boolean };
  installable: boolean;
  downloadUrl: string | null;
  installs: AgentInstall[];
  bundledCode: BundledCode | null;
}

export interface Recent {
  agent: string;
  dir: string | null;
  /** Milliseconds since the Unix epoch. */
  at: number;
}

export interface Account {
  /** "rejected", "unverified", anything else: fine. */
  check: string;
  daysLeft: number | null;
  /** US dollars. */
  balance: number | null;
  unlimited: boolean;
  keyAvailable: number | null;
  keyUsed: number | null;
  keyPreview: string;
  keyName: string | null;
  /** "env" or "file". */
  source: string;
  /** Seconds since the Unix epoch. */
  expiresAt: number | null;
}

/** Reply of `desktop overview`. */
export interface Overview {
  agents: Agent[];
  recents: Recent[];
  account: Account | null;
  gatewayHost: string;
  version: string;
}

export interface ConfigItem {
  key: string;
  value: string;
  /** The value now in the file; shown instead of `value` when present. */
  current: string | null;
  group: ConfigGroup;
  purpose: Purpose;
  state?: "edited" | "missing" | "unknown";
  onDisconnect?: "keep";
}

export interface OwnedFile {
  path: string;
  purpose: Purpose;
  exists: boolean;
}

export interface ConfigChange {
  key: string;
  written: string | null;
  wanted: string | null;
}

export interface ModelsDiff {
  added: string[];
  removed: string[];
}

export interface FieldOption {
  value: string;
  label: string;
  supported: boolean;
  reason: Purpose | null;
  note: string | null;
  /** "high" asks for confirmation. */
  risk: string;
}

export interface PreferenceField {
  key: string;
  label: string;
  description: string;
  applies: "immediate" | "new-session" | "no-restart" | "restart";
  /** "default" when unset. */
  value: string;
  resolved: string | null;
  editable: boolean;
  reason: Purpose | null;
  options: FieldOption[];
}

/** Reply of `desktop config`. */
export interface AgentConfig {
  file: string;
  /** "file-gone", "unreadable", "edited" or another text (intact). */
  state: string;
  items: ConfigItem[];
  ownedFiles: OwnedFile[];
  kept: string[];
  backup: string | null;
  /** Not null when the written configuration is out of date. */
  outdated: unknown;
  changes: ConfigChange[];
  models: ModelsDiff | null;
  fields: PreferenceField[];
}

export interface Conflict {
  label: string;
  value: string;
  reason: Purpose | null;
}

/** Reply of `desktop set`. */
export interface SetResult {
  conflicts: Conflict[];
  /** Replaces the field's own `applies` in the confirmation when present. */
  applies?: PreferenceField["applies"];
}

export interface PreviewEntry {
  key: string;
  value: string;
  group: ConfigGroup;
  purpose: Purpose;
}

export interface PreviewOwnedFile {
  path: string;
  group: ConfigGroup;
  purpose: Purpose;
}

/** Reply of `desktop preview`. */
export interface Preview {
  file: string;
  exists: boolean;
  replaces: PreviewEntry[];
  writes: PreviewEntry[];
  ownedFiles: PreviewOwnedFile[];
}

export interface SetupNote {
  key: string;
  text: string;
}

/** Reply of `desktop disconnect`. */
export interface DisconnectResult {
  notes?: SetupNote[];
}

export interface Session {
  id: string;
  dir: string;
  title: string | null;
  /** A date text the standard date parser reads; unreadable means no time. */
  updatedAt: string;
  branch: string | null;
  blocked: "missing-dir" | null;
  /** "fork" or another text. */
  action: string;
}

/** Reply of `desktop sessions`. */
export interface SessionList {
  agent: string;
  supported: boolean;
  sessions: Session[];
  deletable: boolean;
  line: "yut" | "own" | null;
}

/** One session to delete, in the order chosen. */
export interface DeleteItem {
  id: string;
  dir: string;
}

export interface DeleteResult {
  id: string;
  status: "deleted" | "not-found" | "failed";
  /**
   * For "failed": "active", "unknown-state", "ambiguous", "outside-root", "no-binary",
   * "still-there", "unconfirmed", "out-of-time", "exit-..." or another text; the front end adds
   * "unknown-result", "not-sent" and "unspecified".
   */
  reason?: string;
}

/** Reply of `desktop delete-sessions`. */
export interface DeleteSessionsResult {
  results: DeleteResult[];
}

export interface DoctorCheck {
  id: string;
  group: "account" | "tools" | "other";
  status: "ok" | "warn" | "fail";
  message: string;
  hint?: string;
  /** The check can be fixed on this agent. */
  agent?: string;
  setup?: { connection: Connection; outdated: Agent["outdated"] };
}

/** Reply of `desktop doctor`. */
export interface DoctorReport {
  version: string;
  gateway: string;
  checks: DoctorCheck[];
}

export interface SpeedError {
  code: string;
  message: string;
  /** The HTTP status; 429 counts as rate limited. */
  status?: number;
}

export interface SpeedResult {
  model: string;
  ok: boolean;
  error?: SpeedError;
  /** The times and the rate are null when the model gave none. */
  ttftMs: number | null;
  totalMs: number | null;
  tokensPerSecond: number | null;
}

/** Reply of `desktop speedtest`. */
export interface SpeedReport {
  connectMs: number;
  results: SpeedResult[];
}

/** Reply of `desktop versions`. */
export interface VersionsReply {
  surfaces: AgentVersion[];
}

/** Element of the reply of `route --json`. */
export interface Route {
  id: string;
  name: string;
  source: "builtin" | "manual";
  protocols: RouteProtocol[];
  baseUrl: string;
}

export interface RouteModel {
  name: string;
  longContext: boolean;
}

/** Input of `addRoute`; the route's key travels on standard input. */
export interface RouteDraft {
  protocols: RouteProtocol[];
  name: string;
  url: string;
  models: RouteModel[];
}

/** Progress of an install, prepare or uninstall run. */
export type InstallEvent =
  | { type: "started"; command: string }
  | { type: "alive" }
  | { type: "output"; line: string }
  | { type: "stage"; stage: "download" | "check" | "unpack" | "verify" | "reveal" }
  | { type: "progress"; at: number; received: number; total: number | null }
  | { type: "finished"; ok: boolean; exitCode: number | null };

/** Progress of the browser sign-in. */
export interface LoginEvent {
  event: string;
  /** The authorisation address to show and open. */
  url: string;
}

export interface InstallResult {
  ok: boolean;
  exitCode: number | null;
  handoff: "installer" | "app" | "page" | null;
}

export interface PrepareResult {
  ok: boolean;
  exitCode: number | null;
}

export interface UninstallResult {
  ok: boolean;
  exitCode: number | null;
  /** The connection was released. */
  disconnected: boolean;
  /** "settings": removal continues in the system settings; other values: none. */
  handoff: string | null;
}

export interface LoginResult {
  /** `YUT_API_KEY` is set and takes precedence over the saved sign-in. */
  envOverride: boolean;
}

/** A progress datum of an install, prepare or uninstall run, when it has a text `type`. */
export function readInstallEvent(datum: unknown): InstallEvent | null {
  return isRecord(datum) && typeof datum.type === "string"
    ? (datum as unknown as InstallEvent)
    : null;
}

/** A progress datum of the browser sign-in, when it has a text `event`. */
export function readLoginEvent(datum: unknown): LoginEvent | null {
  return isRecord(datum) && typeof datum.event === "string"
    ? (datum as unknown as LoginEvent)
    : null;
}
