// The agent page's rules that are not about one agent's state: which dialog stands before an
// operation, what the dialogs and the more menu say, how an action is drawn, the version line and
// the install stage text.
import type { Agent, AgentRoute, AgentVersion, Surface } from "../client/records";
import { messageKey, reportedKey, type MessageRef } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import { intentDialog, switchPoints, type DialogCopy, type Intent } from "../presentation/copy";
import type { ActionStatus, AgentAction, RouteTarget } from "./actions";
import { confirmsSwitch, type AgentView } from "./agentView";
import type { UninstallEntry } from "./installs";
import type { InstallLog } from "./installLog";

export type PendingDialog =
  | { kind: "sign-in" }
  | { kind: "intent"; intent: Intent; copy: DialogCopy }
  | { kind: "uninstall"; entry: UninstallEntry }
  | { kind: "switch"; route: RouteTarget };

/** What a click does first: run at once, or open a dialog. */
export type Decision = { run: true } | { run: false; pending: PendingDialog };

const RUN: Decision = { run: true };
const ask = (pending: PendingDialog): Decision => ({ run: false, pending });

/** Connect needs an account; the connect-again kinds only for an agent not on a custom route. */
export function needsSignIn(agent: Pick<Agent, "routeId">, intent: Intent): boolean {
  if (intent === "disconnect") return false;
  if (intent === "connect") return true;
  return agent.routeId === null;
}

/** Before a connect-like or disconnect run: the sign-in dialog, the confirmation, or nothing. */
export function beforeIntent(agent: Agent, intent: Intent, signedIn: boolean): Decision {
  if (!signedIn && needsSignIn(agent, intent)) return ask({ kind: "sign-in" });
  const copy = intentDialog(agent, intent);
  return copy === undefined ? RUN : ask({ kind: "intent", intent, copy });
}

/** Before a route switch: sign in for the gateway, then the switch dialog when the agent asks. */
export function beforeSwitch(agent: Agent, route: RouteTarget, signedIn: boolean): Decision {
  if (!signedIn && route === null) return ask({ kind: "sign-in" });
  return confirmsSwitch(agent) ? ask({ kind: "switch", route }) : RUN;
}

/** Opening a terminal needs an account for a launch agent that would use the gateway. */
export function terminalNeedsSignIn(agent: Agent, signedIn: boolean): boolean {
  return !signedIn && agent.mode !== "persistent" && agent.routeId === null;
}

export interface DialogPointModel {
  title: MessageRef;
  body: MessageRef;
  warning: boolean;
}

export interface UninstallDialogModel {
  title: MessageRef;
  points: DialogPointModel[];
  confirm: MessageKey;
  danger: boolean;
}

export function uninstallDialog(agent: Agent, entry: UninstallEntry): UninstallDialogModel {
  const settings = entry.removal === "settings";
  const names: string[] = [entry.removal];
  if (entry.disconnects && !settings) names.push("disconnect");
  if (entry.leavesConfig && !settings) names.push("left");
  names.push("kept");
  const params = { name: agent.name, path: agent.appPath ?? agent.name };
  return {
    title: { key: `main.dialog.uninstall.title.${entry.surface}`, params: { name: agent.name } },
    // The first point is named by the removal the program reports.
    points: names.map((point) => ({
      title: { key: reportedKey(`main.dialog.uninstall.${point}.title`), params },
      body: { key: reportedKey(`main.dialog.uninstall.${point}.body`), params },
      warning: false,
    })),
    confirm: settings ? "main.dialog.uninstall.open" : "main.dialog.uninstall.confirm",
    danger: !settings,
  };
}

/** A route's source as shown after its host; only routes the user added have one. */
export function routeSource(route: AgentRoute): MessageRef | null {
  return route.source === "manual" ? { key: "settings.routes.source.manual" } : null;
}

export interface SwitchDialogModel {
  title: MessageRef;
  /** Host and source of a third-party route; null for the gateway and the own settings. */
  route: AgentRoute | null;
  points: DialogPointModel[];
}

/** The switch dialog; `label` is the target's name as the toasts show it. */
export function switchDialog(agent: Agent, route: RouteTarget, label: string): SwitchDialogModel {
  const name = { name: agent.name };
  return {
    title: { key: "main.dialog.switch.title", params: { name: agent.name, route: label } },
    route: route !== null && route !== "own" ? route : null,
    points: switchPoints(agent, route).map((point) => ({
      title: { key: messageKey(`main.dialog.switch.${point}.title`), params: name },
      body: { key: messageKey(`main.dialog.switch.${point}.body`), params: name },
      warning: false,
    })),
  };
}

export type MoreSelect =
  | { kind: "usage" }
  | { kind: "reveal" }
  | { kind: "disconnect" }
  | { kind: "uninstall"; surface: Surface };

export interface MoreItemModel {
  key: string;
  icon: string;
  title: MessageKey;
  danger: boolean;
  separated: boolean;
  disabled: boolean;
  select: MoreSelect;
}

/** The more menu: usage and the config file, then the danger items, set apart by a line. */
export function moreMenu(view: AgentView): MoreItemModel[] {
  const items: MoreItemModel[] = view.more.map((item) =>
    item === "usage"
      ? {
          key: "usage",
          icon: "bars",
          title: "main.more.usage",
          danger: false,
          separated: false,
          disabled: false,
          select: { kind: "usage" },
        }
      : {
          key: "reveal",
          icon: "folder",
          title: "main.more.reveal",
          danger: false,
          separated: false,
          disabled: false,
          select: { kind: "reveal" },
        },
  );
  const danger: MoreItemModel[] = [];
  if (view.disconnect !== null) {
    danger.push({
      key: "disconnect",
      icon: view.disconnect.icon,
      title: view.disconnect.label,
      danger: true,
      separated: false,
      disabled: view.disconnect.status !== "ready",
      select: { kind: "disconnect" },
    });
  }
  const several = view.uninstalls.length > 1;
  for (const entry of view.uninstalls) {
    danger.push({
      key: `uninstall-${entry.surface}`,
      icon: "trash",
      title: several ? `main.more.uninstall.${entry.surface}` : "main.more.uninstall",
      danger: true,
      separated: false,
      disabled: entry.status !== "ready",
      select: { kind: "uninstall", surface: entry.surface },
    });
  }
  const first = danger[0];
  if (first !== undefined && items.length > 0) danger[0] = { ...first, separated: true };
  return [...items, ...danger];
}

export interface ButtonLook {
  enabled: boolean;
  running: boolean;
  /** The blocked reason, shown on the disabled button. */
  reason: MessageKey | null;
  /** The running label while running, else the tooltip. */
  tip: MessageRef;
  /** The hover title: the reason, else the tip when not running. */
  title: MessageRef | null;
  variant: "primary" | "default";
  /** The variant of the small icon form of a connect-like or disconnect action. */
  iconVariant: "accent" | "danger" | undefined;
}

const ACCENT: readonly AgentAction["kind"][] = [
  "connect",
  "reconnect",
  "takeover",
  "repair",
  "update",
];

export function blockedKey(status: ActionStatus): MessageKey | null {
  return typeof status === "object" ? status.blocked : null;
}

/** How one action button is drawn. */
export function buttonLook(action: AgentAction): ButtonLook {
  const running = action.status === "running";
  const reason = blockedKey(action.status);
  const tip: MessageRef = running ? { key: action.label } : action.tooltip;
  return {
    enabled: action.status === "ready",
    running,
    reason,
    tip,
    title: reason !== null ? { key: reason } : running ? null : tip,
    variant: action.primary ? "primary" : "default",
    iconVariant: ACCENT.includes(action.kind)
      ? "accent"
      : action.kind === "disconnect"
        ? "danger"
        : undefined,
  };
}

/** The latest version of a form, from its first check that found an update and names it. */
function latestOf(versions: readonly AgentVersion[], surface: Surface): string | null {
  return (
    versions.find(
      (entry) =>
        entry.surface === surface && entry.check === "update-available" && entry.latest !== null,
    )?.latest ?? null
  );
}

function installedText(version: string | null, latest: string | null): MessageRef {
  if (version === null) {
    return latest === null
      ? { key: "main.version.installedUnknown" }
      : { key: "main.version.installedUnknownUpdate", params: { latest } };
  }
  return latest === null
    ? { key: "main.version.installed", params: { version } }
    : { key: "main.version.installedUpdate", params: { version, latest } };
}

export interface VersionsLine {
  parts: MessageRef[];
  update: boolean;
}

/** The versions note: one text per known form, marked when an update is available. */
export function versionsLine(agent: Agent, versions: readonly AgentVersion[]): VersionsLine {
  const update = versions.some(
    (entry) => entry.check === "update-available" && entry.latest !== null,
  );
  if (!agent.installed) return { parts: [{ key: "main.version.absent" }], update };
  const app = latestOf(versions, "app");
  const cli = latestOf(versions, "cli");
  if (agent.surfaces.length < 2) {
    const surface: Surface = agent.surfaces.includes("cli") ? "cli" : "app";
    const version = agent.cliVersion ?? agent.appVersion;
    return { parts: [installedText(version, surface === "cli" ? cli : app)], update };
  }
  const parts: MessageRef[] = [];
  if (agent.appVersion !== null) {
    parts.push(
      app === null
        ? { key: "main.version.app", params: { version: agent.appVersion } }
        : { key: "main.version.appUpdate", params: { version: agent.appVersion, latest: app } },
    );
  }
  if (agent.cliVersion !== null) {
    parts.push(
      cli === null
        ? { key: "main.version.cli", params: { version: agent.cliVersion } }
        : { key: "main.version.cliUpdate", params: { version: agent.cliVersion, latest: cli } },
    );
  }
  if (parts.length === 0) parts.push(installedText(null, app ?? cli));
  return { parts, update };
}

/** What an install run is doing now. */
export function stageText(log: InstallLog | undefined): MessageKey {
  const stage = log?.stage ?? null;
  if (stage === null) {
    return log?.command == null ? "main.install.starting" : "main.install.running";
  }
  return `main.install.stage.${stage}` as MessageKey;
}
