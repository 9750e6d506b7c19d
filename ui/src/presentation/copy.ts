// Which texts explain connecting, disconnecting and switching routes for each agent; every agent
// without copy of its own uses the generic entry.
import type { Agent, AgentRoute } from "../client/records";
import { messageKey, type MessageKey } from "../messages/lookup";
import type { HeadlineKeys } from "./preview";

export interface WhatHappensPoint {
  icon: string;
  title: MessageKey;
  body: MessageKey;
}

export interface AgentCopy {
  intro: MessageKey;
  ownNote: MessageKey;
  gatewayNote: MessageKey;
  headline: HeadlineKeys;
  summary: MessageKey;
  whatHappens: WhatHappensPoint[];
  footnote?: MessageKey;
  modelNote?: MessageKey;
}

function headlines(prefix: string): HeadlineKeys {
  return {
    modify: messageKey(`${prefix}.modify`),
    modifyOwned: messageKey(`${prefix}.modifyOwned`),
    create: messageKey(`${prefix}.create`),
    createOwned: messageKey(`${prefix}.createOwned`),
  };
}

function explanation(prefix: string, icons: readonly string[]) {
  return {
    summary: messageKey(`${prefix}.summary`),
    whatHappens: icons.map((icon, index) => ({
      icon,
      title: messageKey(`${prefix}.${index + 1}.title`),
      body: messageKey(`${prefix}.${index + 1}.body`),
    })),
  };
}

const GENERIC_NOTES = {
  intro: "main.intro.connectable",
  ownNote: "main.route.own.current",
  gatewayNote: "main.route.gateway.offer",
  headline: headlines("main.whatHappens.headline"),
} satisfies Partial<AgentCopy>;

const GENERIC_COPY: AgentCopy = {
  ...GENERIC_NOTES,
  ...explanation("main.whatHappens.generic", ["unplug"]),
};

const AGENT_COPY: Readonly<Record<string, AgentCopy>> = {
  "claude-desktop": {
    intro: "main.intro.claude-desktop",
    ownNote: "main.route.own.claude-desktop",
    gatewayNote: "main.route.gateway.offer.claude-desktop",
    headline: headlines("main.whatHappens.claude-desktop.headline"),
    ...explanation("main.whatHappens.claude-desktop", ["folder", "refresh", "unplug"]),
    footnote: "main.footnote.claude-desktop",
  },
  codex: {
    ...GENERIC_NOTES,
    ...explanation("main.whatHappens.codex", ["clock", "unplug"]),
    modelNote: "main.modelPicker.note.codex",
  },
  "claude-code": {
    ...GENERIC_NOTES,
    ...explanation("main.whatHappens.claude-code", ["clock", "unplug"]),
  },
  workbuddy: {
    intro: "main.intro.workbuddy",
    ownNote: "main.route.own.workbuddy",
    gatewayNote: "main.route.gateway.offer.workbuddy",
    headline: {
      modify: "main.whatHappens.workbuddy.headline.modify",
      modifyOwned: "main.whatHappens.workbuddy.headline.modify",
      create: "main.whatHappens.workbuddy.headline.create",
      createOwned: "main.whatHappens.workbuddy.headline.create",
    },
    ...explanation("main.whatHappens.workbuddy", ["key", "layers", "refresh"]),
    footnote: "main.footnote.workbuddy",
  },
};

function own<T>(table: Readonly<Record<string, T>>, id: string): T | undefined {
  return Object.prototype.hasOwnProperty.call(table, id) ? table[id] : undefined;
}

export function copyFor(agentId: string): AgentCopy {
  return own(AGENT_COPY, agentId) ?? GENERIC_COPY;
}

/** Copy shown while an agent is connected but runs on its own settings. */
export interface StandbyCopy {
  ownNote: MessageKey;
  gatewayNote: MessageKey;
  /** The toast after switching to the own settings. */
  switched: MessageKey;
  /** Point names of the switch dialog. */
  points: string[];
}

const GENERIC_STANDBY: StandbyCopy = {
  ownNote: "main.route.own.standby.generic",
  gatewayNote: "main.route.gateway.standby",
  switched: "main.toast.ownSwitched.generic",
  points: ["own.generic"],
};

const STANDBY_COPY: Readonly<Record<string, StandbyCopy>> = {
  codex: {
    ownNote: "main.route.own.standby",
    gatewayNote: "main.route.gateway.standby",
    switched: "main.toast.ownSwitched",
    points: ["own"],
  },
  "claude-code": {
    ownNote: "main.route.own.standby.claude-code",
    gatewayNote: "main.route.gateway.standby",
    switched: "main.toast.ownSwitched.claude-code",
    points: ["own.claude-code", "sessions"],
  },
  "claude-desktop": {
    ownNote: "main.route.own.standby.claude-desktop",
    gatewayNote: "main.route.gateway.standby.claude-desktop",
    switched: "main.toast.ownSwitched.claude-desktop",
    points: ["app", "conversations"],
  },
};

export function standbyCopyFor(agentId: string): StandbyCopy {
  return own(STANDBY_COPY, agentId) ?? GENERIC_STANDBY;
}

export interface DialogPoint {
  title: MessageKey;
  body: MessageKey;
  warning: boolean;
}

/** A connect or disconnect confirmation. */
export interface DialogCopy {
  title: MessageKey;
  description: MessageKey;
  points: DialogPoint[];
  confirm: MessageKey;
  footnote?: MessageKey;
}

function dialog(
  prefix: string,
  points: number,
  warningOn?: number,
  footnote?: MessageKey,
): DialogCopy {
  return {
    title: messageKey(`${prefix}.title`),
    description: messageKey(`${prefix}.description`),
    points: Array.from({ length: points }, (_, index) => ({
      title: messageKey(`${prefix}.${index + 1}.title`),
      body: messageKey(`${prefix}.${index + 1}.body`),
      warning: index + 1 === warningOn,
    })),
    confirm: messageKey(`${prefix}.confirm`),
    ...(footnote === undefined ? {} : { footnote }),
  };
}

type DialogKind = "connect" | "disconnect";

const GENERIC_DIALOGS: Record<DialogKind, DialogCopy> = {
  connect: dialog("main.dialog.generic.connect", 1),
  disconnect: dialog("main.dialog.generic.disconnect", 1),
};

const AGENT_DIALOGS: Readonly<Record<string, Partial<Record<DialogKind, DialogCopy>>>> = {
  "claude-desktop": {
    connect: dialog("main.dialog.claude-desktop.connect", 3, 1),
    disconnect: dialog("main.dialog.claude-desktop.disconnect", 3),
  },
  codex: {
    disconnect: dialog(
      "main.dialog.codex.disconnect",
      3,
      3,
      "main.dialog.codex.disconnect.footnote",
    ),
  },
  "claude-code": {
    connect: dialog("main.dialog.claude-code.connect", 3, 1),
    disconnect: dialog("main.dialog.claude-code.disconnect", 2, 1),
  },
  workbuddy: {
    connect: dialog("main.dialog.workbuddy.connect", 3, 1),
  },
};

export type Intent = "connect" | "disconnect" | "repair" | "reconnect" | "update" | "takeover";

type Confirming = Pick<Agent, "id" | "confirms" | "restartRequired">;

/** The confirmation shown before a connect-like or disconnect run, or nothing. */
export function intentDialog(agent: Confirming, intent: Intent): DialogCopy | undefined {
  if (intent === "update" && !agent.restartRequired) return undefined;
  const kind: DialogKind = intent === "disconnect" ? "disconnect" : "connect";
  if (!agent.confirms[kind]) return undefined;
  return own(AGENT_DIALOGS, agent.id)?.[kind] ?? GENERIC_DIALOGS[kind];
}

/** An intent confirmed in a dialog gets no Undo. */
export function offersUndo(agent: Pick<Agent, "confirms">, intent: Intent): boolean {
  return (intent === "connect" || intent === "disconnect") && !agent.confirms[intent];
}

/** The points of the route-switch dialog; a target other than "own" is a route or the gateway. */
export function switchPoints(
  agent: Pick<Agent, "id" | "restartRequired">,
  target: "own" | AgentRoute | null,
): string[] {
  if (target === "own") return standbyCopyFor(agent.id).points;
  return [agent.restartRequired ? "app" : "sessions"];
}
