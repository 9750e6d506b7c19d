// The model of one action button of the agent page: its label, icon, tooltip, emphasis and whether
// it is ready, running or blocked, and why.
import type { Agent, AgentRoute, Surface } from "../client/records";
import type { MessageRef } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import type { OperationEntry } from "../state/appState";
import { allows, RUNNING_STATE_OF, type StartEvent } from "../state/operation";

export type ActionKind =
  | "connect"
  | "repair"
  | "reconnect"
  | "update"
  | "takeover"
  | "disconnect"
  | "install"
  | "install-surface"
  | "prepare-code"
  | "download"
  | "use-route"
  | "open-app"
  | "open-terminal";

/** The kinds the action factory makes: each tests one operation event. */
export type FactoryKind =
  "connect" | "repair" | "reconnect" | "update" | "takeover" | "disconnect" | "install";

export type ActionStatus = "ready" | "running" | { blocked: MessageKey };

/** A route switch's target: a third-party route, the agent's own settings, or null (the gateway). */
export type RouteTarget = AgentRoute | "own" | null;

export interface AgentAction {
  kind: ActionKind;
  primary: boolean;
  status: ActionStatus;
  label: MessageKey;
  icon: string;
  tooltip: MessageRef;
  /** "use-route" only. */
  route?: RouteTarget;
  /** "use-route" only: a quiet text button instead of an icon button. */
  quiet?: boolean;
  /** "install-surface" only. */
  surface?: Surface;
  /** "download" only. */
  url?: string;
}

interface Look {
  label: MessageKey;
  running?: MessageKey;
  icon: string;
  tooltip: MessageKey;
}

export const ACTION_LOOKS = {
  connect: {
    label: "main.action.connect",
    running: "main.action.connecting",
    icon: "plug",
    tooltip: "tip.connect",
  },
  repair: {
    label: "main.action.repair",
    running: "main.action.repairing",
    icon: "wrench",
    tooltip: "tip.repair",
  },
  reconnect: {
    label: "main.action.reconnect",
    running: "main.action.connecting",
    icon: "plug",
    tooltip: "tip.reconnect",
  },
  update: {
    label: "main.action.update",
    running: "main.action.updating",
    icon: "refresh",
    tooltip: "tip.update",
  },
  takeover: {
    label: "main.action.takeover",
    running: "main.action.connecting",
    icon: "plug",
    tooltip: "tip.takeover",
  },
  disconnect: {
    label: "main.action.disconnect",
    running: "main.action.disconnecting",
    icon: "unplug",
    tooltip: "tip.disconnect",
  },
  install: {
    label: "main.action.install",
    running: "main.action.installing",
    icon: "download",
    tooltip: "tip.install",
  },
  "prepare-code": {
    label: "main.action.prepareCode",
    icon: "download",
    tooltip: "tip.prepareCode",
  },
  download: { label: "main.action.download", icon: "external", tooltip: "tip.download" },
  "open-app": { label: "main.action.openApp", icon: "window", tooltip: "tip.openApp" },
  "open-terminal": {
    label: "main.action.openShort",
    icon: "terminal",
    tooltip: "tip.openTerminal",
  },
} as const satisfies Record<Exclude<ActionKind, "install-surface" | "use-route">, Look>;

/** Why an action cannot run now: none while idle, the failure to dismiss, or another run. */
export function blockedReason(operation: OperationEntry): MessageKey | null {
  if (operation.state === "idle") return null;
  return operation.state === "failed" ? "main.disabled.failed" : "main.disabled.busy";
}

export function statusOf(blocked: MessageKey | null): ActionStatus {
  return blocked === null ? "ready" : { blocked };
}

export function eventOf(kind: FactoryKind): StartEvent {
  return kind === "install" ? "install" : kind === "disconnect" ? "disconnect" : "connect";
}

export type ActionFactory = (kind: FactoryKind, primary: boolean) => AgentAction | null;

/** Makes the actions the agent's connection allows, running or blocked by its operation. */
export function actionFactory(agent: Agent, operation: OperationEntry): ActionFactory {
  const blocked = blockedReason(operation);
  return (kind, primary) => {
    const event = eventOf(kind);
    if (!allows(agent.connection, event)) return null;
    const look: Look = ACTION_LOOKS[kind];
    const running = operation.state === RUNNING_STATE_OF[event];
    return {
      kind,
      primary,
      status: running ? "running" : statusOf(blocked),
      label: running && look.running !== undefined ? look.running : look.label,
      icon: look.icon,
      tooltip: { key: look.tooltip, params: { name: agent.name } },
    };
  };
}

/** A switch to a route, the agent's own settings or the gateway. */
export function routeAction(
  route: RouteTarget,
  label: MessageKey,
  blocked: MessageKey | null,
  extra: { icon: string; tooltip: MessageRef },
  quiet = false,
): AgentAction {
  return {
    kind: "use-route",
    route,
    quiet,
    primary: false,
    status: statusOf(blocked),
    label,
    ...extra,
  };
}
