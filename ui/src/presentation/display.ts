// How an agent's connection shows: its display kind, the action it calls for, its status text
// and its mark in the rail.
import type { Agent } from "../client/records";
import { RAIL_HINT_OF_KIND, STATUS_OF_KIND, type DisplayKind } from "../messages/families";

export type { DisplayKind } from "../messages/families";

/** The action an agent's state calls for (the popover's attention list, the doctor's fix). */
export type PrimaryAction = "connect" | "repair" | "reconnect" | "update" | "inspect";

type Shown = Pick<Agent, "connection" | "mode">;

export function displayKind(agent: Shown): DisplayKind {
  switch (agent.connection) {
    case "available":
      return agent.mode === "persistent" ? "connectable" : "launch";
    case "connected":
    case "connected-edited":
      return "connected";
    case "broken-helper":
    case "broken-file":
      return "broken";
    case "unsupported":
    case "absent":
    case "standby":
    case "overridden":
    case "foreign":
    case "outdated":
    case "unreadable":
      return agent.connection;
  }
  // A connection value added by a newer program shows as not supported.
  return "unsupported";
}

const PRIMARY_OF_KIND: Partial<Record<DisplayKind, PrimaryAction>> = {
  connectable: "connect",
  broken: "repair",
  overridden: "reconnect",
  outdated: "update",
  unreadable: "inspect",
};

export function primaryAction(agent: Shown): PrimaryAction | undefined {
  return PRIMARY_OF_KIND[displayKind(agent)];
}

export function statusKey(agent: Shown): (typeof STATUS_OF_KIND)[DisplayKind] {
  return STATUS_OF_KIND[displayKind(agent)];
}

/** Opening is refused only while the connection settings are broken. */
export function openAllowed(kind: DisplayKind): boolean {
  return kind !== "broken";
}

export interface RailMark {
  mark: "dot" | null;
  hint: (typeof RAIL_HINT_OF_KIND)[DisplayKind];
  dimmed: boolean;
  label: (typeof STATUS_OF_KIND)[DisplayKind];
}

const DOTTED: ReadonlySet<DisplayKind> = new Set([
  "broken",
  "overridden",
  "outdated",
  "unreadable",
]);
const DIMMED: ReadonlySet<DisplayKind> = new Set(["absent", "unsupported"]);

export function railMark(agent: Shown): RailMark {
  const kind = displayKind(agent);
  return {
    mark: DOTTED.has(kind) ? "dot" : null,
    hint: RAIL_HINT_OF_KIND[kind],
    dimmed: DIMMED.has(kind),
    label: STATUS_OF_KIND[kind],
  };
}
