// What the tray popover shows for one overview: the account line, the agents that need the main
// window, and one row per installed agent with what a click on it opens.
import type { Agent, Overview, Surface } from "../client/records";
import type { MessageRef } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import {
  primaryAction,
  railMark,
  type PrimaryAction,
  type RailMark,
} from "../presentation/display";
import { displayPath, formatMoney } from "../presentation/format";
import {
  recentProjects,
  resumeFor,
  type RecentProject,
  type SessionsView,
} from "../presentation/sessions";
import { canChooseFolder, surfacesPresent } from "../presentation/surfaces";
import { railOrder, spendable } from "../state/appState";
import type { NavigationRequest } from "../state/navigation";

export interface OpenChoice {
  surface: Surface;
  dir?: string;
  session?: string;
}

/** What a click asks for. */
export type PopoverAction =
  | { type: "open"; agent: string; options: OpenChoice }
  | { type: "main"; navigation?: NavigationRequest }
  | { type: "quit" };

export type RowPlan =
  | { kind: "blocked" }
  | { kind: "connect" }
  | { kind: "app" }
  | { kind: "choose" }
  | { kind: "project"; dir: string; name: string };

export type RowChoice =
  { kind: "none" } | { kind: "choose" } | { kind: "projects"; projects: RecentProject[] };

export interface RowMark extends Omit<RailMark, "mark"> {
  /** "action": the row asks to be connected in the main window. */
  mark: "dot" | "action" | null;
}

export interface AttentionItem {
  key: string;
  agent: Agent;
  label: MessageKey;
  action: PopoverAction;
}

export interface PopoverRow {
  key: string;
  agent: Agent;
  mark: RowMark;
  plan: RowPlan;
  choice: RowChoice;
}

export interface PopoverModel {
  signedIn: boolean;
  /** US dollars; null when signed out or unknown. */
  balance: number | null;
  attention: AttentionItem[];
  rows: PopoverRow[];
}

export interface ChoiceItem {
  /** The project's folder, or "choose" for the last entry. */
  key: string;
  project: RecentProject | null;
  action: PopoverAction;
  resume: { title: string | null } | null;
  fresh: PopoverAction | null;
}

/** Only the states whose settings need the main window are listed. */
const ATTENTION_LABELS: Partial<Record<PrimaryAction, MessageKey>> = {
  repair: "status.repair",
  reconnect: "status.overridden",
  update: "status.outdated",
  inspect: "status.unreadable",
};

export function agentHandOver(agent: string): PopoverAction {
  return { type: "main", navigation: { view: "agent", agent } };
}

export function folderHandOver(agent: string): PopoverAction {
  return { type: "main", navigation: { view: "choose-folder", agent } };
}

export function rowPlan(
  agent: Agent,
  overview: Pick<Overview, "recents">,
): { plan: RowPlan; choice: RowChoice } {
  const primary = primaryAction(agent);
  if (primary === "repair") return { plan: { kind: "blocked" }, choice: { kind: "none" } };
  if (primary === "connect") return { plan: { kind: "connect" }, choice: { kind: "none" } };
  const projects = recentProjects(agent.id, overview.recents);
  const first = projects[0];
  if (surfacesPresent(agent).app) {
    if (!canChooseFolder(agent)) return { plan: { kind: "app" }, choice: { kind: "none" } };
    return {
      plan: { kind: "app" },
      choice: first === undefined ? { kind: "choose" } : { kind: "projects", projects },
    };
  }
  if (first === undefined) return { plan: { kind: "choose" }, choice: { kind: "none" } };
  return {
    plan: { kind: "project", dir: first.dir, name: first.name },
    choice: { kind: "projects", projects },
  };
}

export function popoverModel(overview: Overview): PopoverModel {
  const order = railOrder(overview);
  const account = overview.account;
  const attention: AttentionItem[] = [];
  for (const agent of order) {
    const primary = primaryAction(agent);
    const label = primary === undefined ? undefined : ATTENTION_LABELS[primary];
    if (label !== undefined) {
      attention.push({
        key: `attention:${agent.id}`,
        agent,
        label,
        action: agentHandOver(agent.id),
      });
    }
  }
  const rows = order
    .filter((agent) => agent.installed && agent.connection !== "unsupported")
    .map((agent): PopoverRow => {
      const { plan, choice } = rowPlan(agent, overview);
      const rail = railMark(agent);
      return {
        key: `agent:${agent.id}`,
        agent,
        mark: plan.kind === "connect" ? { ...rail, mark: "action" } : rail,
        plan,
        choice,
      };
    });
  return {
    signedIn: account !== null,
    balance: account === null ? null : spendable(account),
    attention,
    rows,
  };
}

/** The balance in the header: US dollars with two decimals, or a dash when it is unknown. */
export function balanceShown(balance: number | null): string {
  return balance === null ? "—" : formatMoney(balance);
}

/** The action of a click on the row itself; none for a blocked row. */
export function rowAction(row: Pick<PopoverRow, "agent" | "plan">): PopoverAction | null {
  const agent = row.agent.id;
  switch (row.plan.kind) {
    case "app":
      return { type: "open", agent, options: { surface: "app" } };
    case "project":
      return { type: "open", agent, options: { dir: row.plan.dir, surface: "cli" } };
    case "choose":
      return folderHandOver(agent);
    case "connect":
      return agentHandOver(agent);
    case "blocked":
      return null;
  }
}

/** The entries of an expanded row's project list: each project, then another folder. */
export function choiceItems(
  row: Pick<PopoverRow, "agent" | "choice">,
  view: SessionsView = { kind: "folders" },
): ChoiceItem[] {
  if (row.choice.kind !== "projects") return [];
  const agent = row.agent.id;
  const items = row.choice.projects.map((project): ChoiceItem => {
    const fresh: PopoverAction = {
      type: "open",
      agent,
      options: { dir: project.dir, surface: "cli" },
    };
    const resume = resumeFor(view, project.dir);
    if (resume.kind !== "session") {
      return { key: project.dir, project, action: fresh, resume: null, fresh: null };
    }
    return {
      key: project.dir,
      project,
      action: {
        type: "open",
        agent,
        options: { dir: project.dir, surface: "cli", session: resume.id },
      },
      resume: { title: resume.title },
      fresh,
    };
  });
  items.push({
    key: "choose",
    project: null,
    action: folderHandOver(agent),
    resume: null,
    fresh: null,
  });
  return items;
}

// --- What the rows say --------------------------------------------------------------------------

/** A text to show: a message, or a name taken from the data as it stands. */
export type Shown = MessageRef | { text: string };

export type RowSymbol = "terminal" | "folder-plus";

export interface RowLook {
  detail: Shown;
  hint: MessageRef;
  symbol: RowSymbol | null;
  /** The status beside the name, or none. */
  status: MessageRef | null;
}

export function rowLook(
  row: Pick<PopoverRow, "agent" | "plan" | "mark">,
  opening = false,
): RowLook {
  const status: MessageRef | null =
    row.plan.kind === "connect"
      ? { key: "popover.connectAction" }
      : row.mark.mark === null
        ? null
        : { key: row.mark.label };
  const look = planLook(row.plan, row.agent.name);
  return { ...look, status, ...(opening ? { detail: { key: "popover.opening" } } : {}) };
}

function planLook(plan: RowPlan, name: string): Omit<RowLook, "status"> {
  switch (plan.kind) {
    case "app":
      return { detail: { key: "popover.openApp" }, hint: { key: "popover.openApp" }, symbol: null };
    case "project":
      return {
        detail: { text: plan.name },
        hint: { key: "popover.openProject", params: { project: plan.name } },
        symbol: "terminal",
      };
    case "choose":
      return {
        detail: { key: "popover.choose" },
        hint: { key: "popover.chooseHint" },
        symbol: "folder-plus",
      };
    case "connect":
      return {
        detail: { key: "popover.connect" },
        hint: { key: "popover.connectHint", params: { name } },
        symbol: null,
      };
    case "blocked":
      return {
        detail: { key: "main.openBlocked" },
        hint: { key: "main.openBlocked" },
        symbol: null,
      };
  }
}

export type ChoiceIcon = "folder-plus" | "terminal" | "play";

export interface ChoiceLook {
  label: Shown;
  detail: Shown | null;
  icon: ChoiceIcon;
  hint: MessageRef;
  /** The folder as shown after the hint (home as "~"), or none. */
  place: string | null;
  /** The label of the button that starts a new session instead, when the entry resumes one. */
  fresh: MessageRef | null;
}

export function choiceLook(item: ChoiceItem): ChoiceLook {
  const project = item.project;
  if (project === null) {
    return {
      label: { key: "popover.chooseOther" },
      detail: null,
      icon: "folder-plus",
      hint: { key: "popover.chooseHint" },
      place: null,
      fresh: null,
    };
  }
  const place = displayPath(project.dir);
  if (item.resume === null) {
    return {
      label: { text: project.name },
      detail: null,
      icon: "terminal",
      hint: { key: "popover.openProject", params: { project: project.name } },
      place,
      fresh: null,
    };
  }
  return {
    label: { text: project.name },
    detail:
      item.resume.title === null ? { key: "main.sessions.untitled" } : { text: item.resume.title },
    icon: "play",
    hint: { key: "popover.continue" },
    place,
    fresh: { key: "main.sessions.newHint", params: { project: project.name } },
  };
}

/** The hint and the folder it names, as one hover text. */
export function withPlace(hint: string, place: string | null): string {
  return place === null ? hint : `${hint} — ${place}`;
}
