// The routes block of the agent page: the agent's own settings, the gateway and the third-party
// routes, each row with its state, subtitle and control.
import type { Agent, AgentRoute } from "../client/records";
import type { MessageRef } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import type { DisplayKind } from "../presentation/display";
import { copyFor, standbyCopyFor } from "../presentation/copy";
import { routeAction, type ActionFactory, type AgentAction, type RouteTarget } from "./actions";

export type RowState = "in-use" | "standby" | "attention";

export type RouteControl =
  | { kind: "none" }
  | { kind: "in-use"; label: MessageKey }
  | { kind: "action"; action: AgentAction };

export type RouteRow =
  | { id: "own" | "gateway"; state: RowState; subtitle: MessageRef; control: RouteControl }
  | { id: "route"; state: RowState; route: AgentRoute; control: RouteControl }
  | { id: "missing"; routeId: string };

export interface RouteList {
  rows: RouteRow[];
  back: AgentAction | null;
}

export type RouteMode = "default" | "switch";

const MODE_OF: Partial<Record<DisplayKind, RouteMode>> = {
  launch: "default",
  connectable: "switch",
  connected: "switch",
  outdated: "switch",
  standby: "switch",
};

export function routeMode(kind: DisplayKind): RouteMode | null {
  return MODE_OF[kind] ?? null;
}

/** The id of the third-party route in use, or null (none, or standing by on own settings). */
export function routeInUse(agent: Agent, kind: DisplayKind): string | null {
  return kind === "standby" ? null : agent.routeId;
}

/** The name of the third-party route the agent switched to, or null. */
export function routeName(agent: Agent, kind: DisplayKind): string | null {
  const inUse = routeInUse(agent, kind);
  if (routeMode(kind) !== "switch" || inUse === null) return null;
  return agent.routes.find((route) => route.id === inUse)?.name ?? inUse;
}

export function hasThirdParty(list: RouteList): boolean {
  return list.rows.some((row) => row.id === "route" || row.id === "missing");
}

interface RouteInputs {
  agent: Agent;
  kind: DisplayKind;
  factory: ActionFactory;
  blocked: MessageKey | null;
  host: string;
  signedIn: boolean;
}

function routeTo(
  { agent, blocked }: RouteInputs,
  mode: RouteMode,
  route: RouteTarget,
  label: MessageKey,
): AgentAction {
  if (mode === "default") {
    const name = route !== null && route !== "own" ? route.name : "";
    return routeAction(route, label, blocked, {
      icon: "pin",
      tooltip: { key: "tip.default", params: { route: name } },
    });
  }
  const tooltip: MessageRef =
    route === null
      ? { key: "tip.switchGateway", params: { name: agent.name } }
      : route === "own"
        ? { key: "tip.switchOwn", params: { name: agent.name } }
        : { key: "tip.switch", params: { name: agent.name, route: route.name } };
  return routeAction(route, label, blocked, { icon: "swap", tooltip });
}

function thirdPartyRows(inputs: RouteInputs, mode: RouteMode, inUse: string | null): RouteRow[] {
  const { agent } = inputs;
  if (agent.routes.length === 0 && inUse === null) return [];
  const rows: RouteRow[] = agent.routes.map((route) =>
    route.id === inUse
      ? {
          id: "route",
          route,
          state: "in-use",
          control: {
            kind: "in-use",
            label:
              mode === "switch" ? "main.thirdParty.switch.inUse" : "main.thirdParty.default.inUse",
          },
        }
      : {
          id: "route",
          route,
          state: "standby",
          control: {
            kind: "action",
            action: routeTo(
              inputs,
              mode,
              route,
              mode === "switch" ? "main.thirdParty.switch.use" : "main.thirdParty.default.use",
            ),
          },
        },
  );
  if (inUse !== null && !agent.routes.some((route) => route.id === inUse)) {
    rows.push({ id: "missing", routeId: inUse });
  }
  return rows;
}

const action = (made: AgentAction | null): RouteControl =>
  made === null ? { kind: "none" } : { kind: "action", action: made };

function row(
  id: "own" | "gateway",
  state: RowState,
  subtitle: MessageRef,
  control?: RouteControl,
): RouteRow {
  return {
    id,
    state,
    subtitle,
    control:
      control ??
      (state === "in-use" ? { kind: "in-use", label: "main.route.inUse" } : { kind: "none" }),
  };
}

function ownAndGateway(inputs: RouteInputs, inUse: string | null): RouteRow[] {
  const { agent, kind, factory, host, signedIn } = inputs;
  const name = { name: agent.name };
  const mode = routeMode(kind);
  const gatewaySwitch = (): RouteControl => ({
    kind: "action",
    action: routeTo(inputs, "switch", null, "main.thirdParty.switch.use"),
  });
  const ownSwitch = (): RouteControl => {
    if (agent.standby && mode === "switch") {
      return {
        kind: "action",
        action: routeTo(inputs, "switch", "own", "main.thirdParty.switch.use"),
      };
    }
    const disconnect = factory("disconnect", false);
    if (disconnect === null) return { kind: "none" };
    if (disconnect.status === "running") return { kind: "action", action: disconnect };
    return {
      kind: "action",
      action: {
        ...disconnect,
        label: "main.thirdParty.switch.use",
        icon: "swap",
        tooltip: { key: "tip.switchOwn", params: name },
      },
    };
  };
  const backedUp = () =>
    row("own", "standby", { key: "main.route.own.backedUp", params: name }, ownSwitch());

  if (inUse !== null && mode === "switch") {
    return [
      backedUp(),
      row(
        "gateway",
        "standby",
        { key: "main.route.gateway.viaRoute", params: name },
        gatewaySwitch(),
      ),
    ];
  }
  const copy = copyFor(agent.id);
  switch (kind) {
    case "standby": {
      const standby = standbyCopyFor(agent.id);
      return [
        row("own", "in-use", { key: standby.ownNote, params: name }),
        row("gateway", "standby", { key: standby.gatewayNote, params: name }, gatewaySwitch()),
      ];
    }
    case "connected":
      return [
        backedUp(),
        row(
          "gateway",
          "in-use",
          agent.defaultModel === null
            ? { key: "main.route.gateway.active", params: { host } }
            : {
                key: "main.route.gateway.activeModel",
                params: { host, model: agent.defaultModel },
              },
        ),
      ];
    case "outdated":
      return [
        backedUp(),
        row(
          "gateway",
          "attention",
          { key: `main.route.gateway.outdated.${agent.outdated ?? "models"}`, params: name },
          action(factory("update", false)),
        ),
      ];
    case "foreign":
      return [
        row(
          "own",
          "standby",
          { key: "main.connection.note.foreign", params: name },
          { kind: "none" },
        ),
        row("gateway", "in-use", { key: "main.route.gateway.foreign", params: { host } }),
      ];
    case "connectable":
      return [
        row("own", "in-use", { key: copy.ownNote, params: name }),
        row(
          "gateway",
          "standby",
          signedIn
            ? { key: copy.gatewayNote, params: name }
            : { key: "main.route.gateway.signIn", params: name },
          action(factory("connect", false)),
        ),
      ];
    case "overridden":
      return [
        row("own", "in-use", { key: "main.route.own.overridden", params: name }),
        row(
          "gateway",
          "attention",
          { key: "main.route.gateway.overridden", params: name },
          action(factory("reconnect", false)),
        ),
      ];
    case "broken":
      return [
        backedUp(),
        row(
          "gateway",
          "attention",
          { key: "main.route.gateway.broken", params: name },
          action(factory("repair", false)),
        ),
      ];
    default:
      return [];
  }
}

/** The route list of the agent, or null when it has none. */
export function routeList(inputs: RouteInputs): RouteList | null {
  const { kind } = inputs;
  const mode = routeMode(kind);
  const inUse = routeInUse(inputs.agent, kind);
  const thirdParty = mode === null ? [] : thirdPartyRows(inputs, mode, inUse);
  const fixed = ownAndGateway(inputs, inUse);
  if (fixed.length > 0) return { rows: [...fixed, ...thirdParty], back: null };
  if (thirdParty.length === 0) return null;
  const back =
    inUse === null
      ? null
      : routeAction(
          null,
          "main.thirdParty.backToGateway",
          inputs.blocked,
          { icon: "back", tooltip: { key: "main.thirdParty.backToGateway" } },
          true,
        );
  return { rows: thirdParty, back };
}
