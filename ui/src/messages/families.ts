// The data values from which views build message keys. Every key built from one of these lists
// exists in both tables; views take their values from here so the two cannot drift apart.
import type {
  Agent,
  ConfigItem,
  DoctorCheck,
  PreferenceField,
  Route,
  Surface,
} from "../client/records";

/** Agent ids the companion program reports; any other id uses the generic copy. */
export const AGENT_IDS = [
  "claude-desktop",
  "claude-code",
  "codex",
  "copilot",
  "grok",
  "hermes",
  "kilo",
  "opencode",
  "pi",
  "qwen",
  "workbuddy",
] as const;

/** Display kinds of an agent, with the "status." and "rail.hint." key each one shows. */
export const DISPLAY_KINDS = [
  "unsupported",
  "absent",
  "connectable",
  "launch",
  "connected",
  "standby",
  "broken",
  "overridden",
  "foreign",
  "outdated",
  "unreadable",
] as const;
export type DisplayKind = (typeof DISPLAY_KINDS)[number];

export const STATUS_OF_KIND = {
  unsupported: "status.unsupported",
  absent: "status.absent",
  connectable: "status.available",
  launch: "status.ready",
  connected: "status.connected",
  standby: "status.standby",
  broken: "status.repair",
  overridden: "status.overridden",
  foreign: "status.connected",
  outdated: "status.outdated",
  unreadable: "status.unreadable",
} as const satisfies Record<DisplayKind, string>;

export const RAIL_HINT_OF_KIND = {
  unsupported: "rail.hint.unsupported",
  absent: "rail.hint.absent",
  connectable: "rail.hint.available",
  launch: "rail.hint.ready",
  connected: "rail.hint.connected",
  standby: "rail.hint.standby",
  broken: "rail.hint.repair",
  overridden: "rail.hint.overridden",
  foreign: "rail.hint.foreign",
  outdated: "rail.hint.outdated",
  unreadable: "rail.hint.unreadable",
} as const satisfies Record<DisplayKind, string>;

/** "config.group." + group and "settings.routes.protocol." + protocol: the reply records' lists. */
export { CONFIG_GROUPS, ROUTE_PROTOCOLS } from "../client/records";

/** "config.prefs.applies." + when a preference applies. */
export const PREFERENCE_APPLIES = [
  "immediate",
  "new-session",
  "no-restart",
  "restart",
] as const satisfies readonly PreferenceField["applies"][];

/** "config.item.state." + state. */
export const CONFIG_ITEM_STATES = [
  "edited",
  "missing",
  "unknown",
] as const satisfies readonly NonNullable<ConfigItem["state"]>[];

/** "config.prefs.locked." + lock. */
export const PREFERENCE_LOCKS = ["outdated", "broken", "overridden"] as const;

/** "doctor.group." + group, in display order; "doctor.status." and "doctor.count." + status. */
export const DOCTOR_GROUPS = [
  "account",
  "tools",
  "other",
] as const satisfies readonly DoctorCheck["group"][];
export const DOCTOR_STATUSES = [
  "ok",
  "warn",
  "fail",
] as const satisfies readonly DoctorCheck["status"][];

/** "settings.routes.source." + source. */
export const ROUTE_SOURCES = ["manual"] as const satisfies readonly Route["source"][];

/** "banner." + kind + ".title" / ".body" / ".action". */
export const ACCOUNT_BANNERS = [
  "signed-out",
  "rejected",
  "offline",
  "expiring",
  "low-balance",
] as const;

/** "main.outdated.body." and "main.route.gateway.outdated." + what is out of date. */
export const OUTDATED_REASONS = [
  "key",
  "login",
  "models",
  "route",
] as const satisfies readonly NonNullable<Agent["outdated"]>[];

/** "main.install.stage." + stage. */
export const INSTALL_STAGES = ["download", "check", "unpack", "verify", "reveal"] as const;

/** "main.sessions.blocked." + why a session cannot be continued. */
export const SESSION_BLOCKS = ["missing-dir"] as const;

/** "main.dialog.uninstall." + point + ".title" / ".body"; ".title." + surface. */
export const UNINSTALL_POINTS = [
  "trash",
  "command",
  "settings",
  "disconnect",
  "left",
  "kept",
] as const;
export const SURFACES = ["app", "cli"] as const satisfies readonly Surface[];

/** "main.dialog.switch." + point + ".title" / ".body". */
export const SWITCH_POINTS = [
  "app",
  "sessions",
  "own",
  "own.generic",
  "own.claude-code",
  "conversations",
] as const;

/** "signout.status." + step status. */
export const SIGNOUT_STATUSES = ["done", "current", "failed", "pending"] as const;

/** Number of points of each "main.whatHappens." + copy explanation ("generic" for the rest). */
export const WHAT_HAPPENS_POINTS = {
  generic: 1,
  "claude-desktop": 3,
  codex: 2,
  "claude-code": 2,
  workbuddy: 3,
} as const;

/** Number of points of each "main.dialog." + copy confirmation ("generic" for the rest). */
export const DIALOG_POINTS = {
  "generic.connect": 1,
  "generic.disconnect": 1,
  "claude-desktop.connect": 3,
  "claude-desktop.disconnect": 3,
  "codex.disconnect": 3,
  "claude-code.connect": 3,
  "claude-code.disconnect": 2,
  "workbuddy.connect": 3,
} as const;

/** Agents with copy of their own under "main.intro.", "main.route.own." and friends. */
export const OWN_COPY = {
  intro: ["claude-desktop", "workbuddy"],
  footnote: ["claude-desktop", "workbuddy"],
  ownNote: ["claude-desktop", "workbuddy"],
  gatewayOffer: ["claude-desktop", "workbuddy"],
  ownStandby: ["generic", "claude-code", "claude-desktop"],
  ownSwitched: ["generic", "claude-code", "claude-desktop"],
} as const;

/** Keys with a ".one" and an ".other" form. */
export const PLURAL_KEYS = [
  "main.delete.action",
  "main.delete.dialog.title",
  "main.delete.dialog.confirm",
  "main.delete.dialog.folder",
  "main.delete.toast.deleted",
  "main.delete.toast.partial",
  "main.delete.failed",
] as const;
