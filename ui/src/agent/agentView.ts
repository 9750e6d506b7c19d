// Everything the agent page shows, decided from data the page already holds: the state chip, the
// header action, the column of blocks in order, the "more" menu and every button's state.
import type { Agent, Recent } from "../client/records";
import type { MessageRef } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import { copyFor } from "../presentation/copy";
import { displayKind, statusKey, type DisplayKind } from "../presentation/display";
import { recentProjects, type RecentProject, type SessionGroup } from "../presentation/sessions";
import { canChooseFolder, surfacesPresent } from "../presentation/surfaces";
import type { OperationEntry } from "../state/appState";
import {
  ACTION_LOOKS,
  actionFactory,
  blockedReason,
  type ActionFactory,
  type ActionStatus,
  type AgentAction,
} from "./actions";
import {
  bundledCodeRow,
  failedInInstall,
  installPhase,
  installRows,
  missingPanel,
  needsNode,
  uninstallEntries,
  type BundledCodeRow,
  type InstallRow,
  type MissingPanel,
  type UninstallEntry,
} from "./installs";
import { hasThirdParty, routeList, routeName, type RouteList } from "./routeList";

export type ChipTone = "success" | "neutral" | "danger" | "hollow";

export interface AgentChip {
  tone: ChipTone;
  state: MessageKey;
  route: MessageRef | null;
}

export interface Strip {
  tone: "neutral" | "warning";
  title: MessageRef | null;
  body: MessageRef;
  action: AgentAction | null;
}

export type Block =
  | { kind: "strip"; strip: Strip }
  | { kind: "routes-problem"; strip: Strip }
  | { kind: "routes"; list: RouteList }
  | { kind: "third-party"; list: RouteList }
  | { kind: "missing"; missing: MissingPanel }
  | { kind: "installs"; rows: InstallRow[] }
  | { kind: "bundled-code"; row: BundledCodeRow }
  | {
      kind:
        | "failure"
        | "node-needed"
        | "launch-card"
        | "byok-note"
        | "what-happens"
        | "changes"
        | "config"
        | "projects"
        | "experimental-note"
        | "versions";
    };

export type BlockKind = Block["kind"];

export type MoreItem = "usage" | "reveal";

export interface AgentView {
  kind: DisplayKind;
  chip: AgentChip;
  routeName: string | null;
  header: AgentAction | null;
  blocks: Block[];
  disconnect: AgentAction | null;
  uninstalls: UninstallEntry[];
  more: MoreItem[];
  projects: RecentProject[];
  projectsOpenable: boolean;
  openStatus: ActionStatus;
  model: { value: string | null; changeable: boolean; note: MessageKey | null };
}

type Shown = Pick<
  Agent,
  "appPath" | "surfaces" | "installed" | "cliVersion" | "connection" | "mode"
>;

export function showsProjects(agent: Shown): boolean {
  const kind = displayKind(agent);
  return kind !== "absent" && kind !== "unsupported" && surfacesPresent(agent).cli;
}

const CONFIG_KINDS: readonly DisplayKind[] = [
  "connected",
  "standby",
  "outdated",
  "overridden",
  "broken",
];

export function showsConfig(agent: Pick<Agent, "configFile" | "connection" | "mode">): boolean {
  return agent.configFile !== null && CONFIG_KINDS.includes(displayKind(agent));
}

/** A route switch asks first: persistent agents that confirm their connects. */
export function confirmsSwitch(agent: Pick<Agent, "mode" | "confirms">): boolean {
  return agent.mode === "persistent" && agent.confirms.connect;
}

/** The status of every open action: opening waits for another run; a broken config forbids it. */
export function openStatus(kind: DisplayKind, operation: OperationEntry): ActionStatus {
  if (kind === "broken") return { blocked: "main.openBlocked" };
  const state = operation.state;
  return state === "idle" || state === "failed" || state === "installing"
    ? "ready"
    : { blocked: "main.disabled.busy" };
}

const CHIPS: Record<DisplayKind, { tone: ChipTone; route: MessageKey | null }> = {
  connected: { tone: "success", route: "main.route.gateway" },
  foreign: { tone: "success", route: "main.route.gateway" },
  standby: { tone: "hollow", route: "main.route.own" },
  connectable: { tone: "hollow", route: "main.route.own" },
  launch: { tone: "neutral", route: "main.route.launch" },
  broken: { tone: "danger", route: "main.route.gateway" },
  outdated: { tone: "danger", route: "main.route.gateway" },
  overridden: { tone: "danger", route: "main.route.other" },
  unreadable: { tone: "danger", route: null },
  absent: { tone: "hollow", route: null },
  unsupported: { tone: "hollow", route: null },
};

function chipOf(agent: Agent, kind: DisplayKind, route: string | null): AgentChip {
  const chip = CHIPS[kind];
  return {
    tone: chip.tone,
    state: statusKey(agent),
    route:
      route !== null
        ? { key: "main.route.tool", params: { tool: route } }
        : chip.route === null
          ? null
          : { key: chip.route },
  };
}

function problemParams(problem: { message: string; hint?: string }) {
  return { message: problem.message, hint: problem.hint ?? "" };
}

function stripOf(agent: Agent, kind: DisplayKind, factory: ActionFactory, signedIn: boolean) {
  const name = { name: agent.name };
  const strip = (
    tone: Strip["tone"],
    title: MessageKey | null,
    body: MessageRef,
    action: AgentAction | null,
  ): Strip => ({ tone, title: title === null ? null : { key: title }, body, action });
  switch (kind) {
    case "connectable":
      return signedIn
        ? strip(
            "neutral",
            null,
            { key: copyFor(agent.id).intro, params: name },
            factory("connect", true),
          )
        : null;
    case "broken":
      return strip(
        "warning",
        "main.repair.title",
        {
          key:
            agent.connection === "broken-file"
              ? "main.repair.broken-file"
              : "main.repair.broken-helper",
        },
        factory("repair", true),
      );
    case "overridden":
      return strip(
        "warning",
        "main.overridden.title",
        { key: "main.overridden.body" },
        factory("reconnect", true),
      );
    case "outdated":
      return strip(
        "warning",
        "main.outdated.title",
        { key: `main.outdated.body.${agent.outdated ?? "models"}`, params: name },
        factory("update", true),
      );
    case "unreadable":
      return agent.problem === null
        ? null
        : strip(
            "warning",
            "main.unreadable.title",
            { key: "main.unreadable.body", params: problemParams(agent.problem) },
            null,
          );
    case "foreign":
      return strip(
        "neutral",
        "main.foreign.title",
        { key: "main.foreign.body" },
        factory("takeover", false),
      );
    case "unsupported":
      return strip("neutral", null, { key: "main.unsupported.body", params: name }, null);
    default:
      return null;
  }
}

function headerAction(
  agent: Agent,
  kind: DisplayKind,
  status: ActionStatus,
  strip: Strip | null,
): AgentAction | null {
  if (kind === "absent" || kind === "unsupported") return null;
  const present = surfacesPresent(agent);
  const which = present.app ? "open-app" : present.cli ? "open-terminal" : null;
  if (which === null) return null;
  const look = ACTION_LOOKS[which];
  return {
    kind: which,
    primary: strip?.action?.primary !== true,
    status,
    label: look.label,
    icon: look.icon,
    tooltip: { key: look.tooltip, params: { name: agent.name } },
  };
}

export interface AgentViewInputs {
  agent: Agent;
  operation: OperationEntry;
  recents: readonly Recent[];
  gatewayHost: string;
  sessionGroups?: readonly SessionGroup[];
  downloadUnfinished?: boolean;
  track?: string | null;
  signedIn?: boolean;
}

export function buildAgentView({
  agent,
  operation,
  recents,
  gatewayHost,
  sessionGroups = [],
  downloadUnfinished = false,
  track = null,
  signedIn = true,
}: AgentViewInputs): AgentView {
  const kind = displayKind(agent);
  const factory = actionFactory(agent, operation);
  const blocked = blockedReason(operation);
  const phase = installPhase(operation);
  const installInputs = { agent, factory, blocked, phase, downloadUnfinished, track };

  const strip = stripOf(agent, kind, factory, signedIn);
  const list = routeList({ agent, kind, factory, blocked, host: gatewayHost, signedIn });
  const rows = installRows(installInputs);
  const missing = kind === "absent" ? missingPanel(installInputs, rows !== null) : null;
  const code = bundledCodeRow(installInputs);
  const status = openStatus(kind, operation);
  const routesProblem: Strip | null =
    agent.routesProblem === null
      ? null
      : {
          tone: "warning",
          title: { key: "main.routesProblem.title" },
          body: { key: "main.routesProblem.body", params: problemParams(agent.routesProblem) },
          action: null,
        };

  const blocks: Block[] = [];
  if (needsNode(operation)) blocks.push({ kind: "node-needed" });
  else if (operation.state === "failed") {
    const shownElsewhere = rows !== null || missing !== null || code?.phase != null;
    if (!(failedInInstall(operation) && shownElsewhere)) blocks.push({ kind: "failure" });
  }
  if (strip !== null) blocks.push({ kind: "strip", strip });
  const appMissing = agent.installs.some((entry) => entry.surface === "app" && !entry.installed);
  const installsEarly = rows !== null && kind !== "absent" && appMissing;
  if (installsEarly) blocks.push({ kind: "installs", rows });
  if (routesProblem !== null && kind !== "absent" && kind !== "unsupported") {
    blocks.push({ kind: "routes-problem", strip: routesProblem });
  }
  if (kind === "launch") blocks.push({ kind: "launch-card" });
  if (list !== null) {
    blocks.push(kind === "launch" ? { kind: "third-party", list } : { kind: "routes", list });
  }
  if (
    !signedIn &&
    agent.id !== "workbuddy" &&
    (kind === "connectable" || kind === "launch") &&
    (list === null || !hasThirdParty(list))
  ) {
    blocks.push({ kind: "byok-note" });
  }
  if (missing !== null) blocks.push({ kind: "missing", missing });
  if (rows !== null && !installsEarly) blocks.push({ kind: "installs", rows });
  if (code !== null) blocks.push({ kind: "bundled-code", row: code });
  if (kind === "connectable") blocks.push({ kind: "what-happens" });
  if (kind === "overridden" && !agent.confirms.connect && (signedIn || agent.routeId !== null)) {
    blocks.push({ kind: "changes" });
  }
  if (showsConfig(agent)) blocks.push({ kind: "config" });
  if (showsProjects(agent)) blocks.push({ kind: "projects" });
  if (agent.experimental) blocks.push({ kind: "experimental-note" });
  if (agent.installed) blocks.push({ kind: "versions" });

  const more: MoreItem[] = [];
  if (kind !== "absent" && kind !== "unsupported") more.push("usage");
  if (agent.configFile !== null) more.push("reveal");

  return {
    kind,
    chip: chipOf(agent, kind, routeName(agent, kind)),
    routeName: routeName(agent, kind),
    header: headerAction(agent, kind, status, strip),
    blocks,
    disconnect: factory("disconnect", false),
    uninstalls: uninstallEntries(agent, blocked),
    more,
    projects: recentProjects(agent.id, recents, 5, sessionGroups),
    projectsOpenable: canChooseFolder(agent) && status === "ready",
    openStatus: status,
    model: {
      value: agent.defaultModel,
      changeable: agent.modelSelectable && operation.state === "idle",
      note: (copyFor(agent.id).modelNote as MessageKey | undefined) ?? null,
    },
  };
}
