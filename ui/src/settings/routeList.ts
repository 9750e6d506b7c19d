// The Routes section's two lists: the gateway's built-in routes and the user's own.
import type { Route, RouteProtocol } from "../client/records";
import { lookupMessage } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import type { OverviewState } from "../state/appState";

export const PROTOCOL_LABEL: Record<RouteProtocol, MessageKey> = {
  anthropic: "settings.routes.protocol.anthropic",
  responses: "settings.routes.protocol.responses",
  chat: "settings.routes.protocol.chat",
};

export interface BuiltinRow {
  id: string;
  name: string;
  /** Signed out (and the overview known): the row offers to sign in. */
  signIn: boolean;
}

export interface CustomRow {
  id: string;
  name: string;
  detail: string;
}

export interface RouteLists {
  builtin: BuiltinRow[];
  custom: CustomRow[];
  note: MessageKey;
}

/** The protocols' labels joined by " + ", then " · " and the address; empty parts left out. */
export function customDetail(route: Route): string {
  const protocols = route.protocols.map((protocol) => lookupMessage(PROTOCOL_LABEL[protocol]));
  return [protocols.join(" + "), route.baseUrl].filter((part) => part !== "").join(" · ");
}

export function routeLists(routes: readonly Route[], overview: OverviewState): RouteLists {
  const signedOut = overview.status === "ready" && overview.overview.account === null;
  const custom = routes
    .filter((route) => route.source === "manual")
    .map((route) => ({ id: route.id, name: route.name, detail: customDetail(route) }));
  return {
    builtin: routes
      .filter((route) => route.source === "builtin")
      .map((route) => ({ id: route.id, name: route.name, signIn: signedOut })),
    custom,
    note: custom.length === 0 ? "settings.routes.customNone" : "settings.routes.howToUse",
  };
}
