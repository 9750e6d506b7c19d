// The install side of the agent page: the phase of an install, the rows of an agent with two
// forms, the panel of an agent that is not installed, the code component of a desktop app and
// the uninstall entries.
import { InstallFailed, InstallTimedOut, YutError } from "../client/errors";
import { ErrorCodes, type Agent, type AgentInstall, type Surface } from "../client/records";
import type { MessageKey } from "../messages/tables";
import type { OperationEntry } from "../state/appState";
import { allows, disconnectable } from "../state/operation";
import { statusOf, type ActionFactory, type AgentAction } from "./actions";

export type InstallPhase = "running" | "failed" | null;

export interface InstallRow {
  surface: Surface;
  installed: boolean;
  version: string | null;
  action: AgentAction | null;
  note: MessageKey | null;
  phase: InstallPhase;
}

export interface MissingPanel {
  body: MessageKey;
  action: AgentAction | null;
  phase: InstallPhase;
  launchNote: boolean;
}

export interface BundledCodeRow {
  version: string;
  action: AgentAction | null;
  phase: InstallPhase;
}

export interface UninstallEntry {
  surface: Surface;
  removal: NonNullable<AgentInstall["removal"]>;
  disconnects: boolean;
  leavesConfig: boolean;
  status: ReturnType<typeof statusOf>;
}

/** The install failure that asks for Node.js rather than a retry. */
export function needsNode(operation: OperationEntry): boolean {
  return (
    operation.state === "failed" &&
    operation.error instanceof YutError &&
    operation.error.code === ErrorCodes.installNoNpm
  );
}

/** The operation failed while installing (the install views show it, with a retry). */
export function failedInInstall(operation: OperationEntry): boolean {
  return (
    operation.state === "failed" &&
    !needsNode(operation) &&
    (operation.from === "installing" ||
      operation.error instanceof InstallFailed ||
      operation.error instanceof InstallTimedOut)
  );
}

export function installPhase(operation: OperationEntry): InstallPhase {
  if (operation.state === "installing") return "running";
  return failedInInstall(operation) ? "failed" : null;
}

/** The form an install in progress (or the next one) is about. */
export function activeSurface(agent: Agent, track: string | null): Surface | null {
  if (track === "install:app") return "app";
  if (track === "install:cli") return "cli";
  const missing = agent.installs.filter((entry) => !entry.installed);
  return (missing.find((entry) => entry.way === "command") ?? missing[0])?.surface ?? null;
}

interface InstallInputs {
  agent: Agent;
  factory: ActionFactory;
  blocked: MessageKey | null;
  phase: InstallPhase;
  downloadUnfinished: boolean;
  track: string | null;
}

function downloadAction(url: string, primary: boolean): AgentAction {
  return {
    kind: "download",
    primary,
    status: "ready",
    label: "main.action.download",
    icon: "external",
    tooltip: { key: "tip.download" },
    url,
  };
}

/** The label of a hand-off install: a download to continue, or one to start. */
function fetchLabel(downloadUnfinished: boolean): MessageKey {
  return downloadUnfinished ? "main.action.resume" : "main.action.fetch";
}

function rowAction(
  inputs: InstallInputs,
  entry: AgentInstall,
  phase: InstallPhase,
): AgentAction | null {
  const { agent } = inputs;
  if (entry.installed || phase === "running") return null;
  const primary = entry.surface === "app" && !agent.installed;
  if (entry.way === "page") {
    return agent.downloadUrl === null ? null : downloadAction(agent.downloadUrl, primary);
  }
  if (entry.way === null || !allows(agent.connection, "install")) return null;
  const handoff = entry.way === "handoff";
  return {
    kind: "install-surface",
    surface: entry.surface,
    primary,
    status: phase === "failed" ? "ready" : statusOf(inputs.blocked),
    label: handoff ? fetchLabel(inputs.downloadUnfinished) : "main.action.install",
    icon: "download",
    tooltip: { key: handoff ? "tip.fetch" : "tip.install", params: { name: agent.name } },
  };
}

/** One row per form, when the agent has two or more and not all are installed. */
export function installRows(inputs: InstallInputs): InstallRow[] | null {
  const { agent } = inputs;
  if (agent.installs.length < 2 || agent.installs.every((entry) => entry.installed)) return null;
  const active = activeSurface(agent, inputs.track);
  return agent.installs.map((entry) => {
    const phase = entry.surface === active ? inputs.phase : null;
    return {
      surface: entry.surface,
      installed: entry.installed,
      version: entry.surface === "app" ? agent.appVersion : agent.cliVersion,
      action: rowAction(inputs, entry, phase),
      note: !entry.installed && entry.way === null ? "main.installs.unavailable" : null,
      phase,
    };
  });
}

export function missingPanel(inputs: InstallInputs, hasRows: boolean): MissingPanel {
  const { agent, factory, phase } = inputs;
  const download =
    !agent.installable && agent.downloadUrl !== null
      ? downloadAction(agent.downloadUrl, true)
      : null;
  const fetchable =
    agent.installable &&
    agent.installs.some((entry) => entry.surface === "app" && entry.way === "handoff");
  if (agent.installs.length > 1) {
    return { body: "main.intro.choose", action: null, phase: null, launchNote: false };
  }
  let made: AgentAction | null;
  if (agent.installable) {
    const install = factory("install", true);
    made =
      install !== null && fetchable
        ? {
            ...install,
            label: fetchLabel(inputs.downloadUnfinished),
            tooltip: { key: "tip.fetch", params: { name: agent.name } },
          }
        : install;
  } else {
    made = download;
  }
  if (made !== null && phase === "failed") made = { ...made, status: "ready" };
  if (phase === "running") made = null;
  const body: MessageKey = fetchable
    ? "main.intro.fetchable"
    : agent.installable
      ? "main.intro.installable"
      : download === null
        ? "main.intro.absent"
        : "main.intro.download";
  return {
    body,
    action: made,
    phase: hasRows ? null : phase,
    launchNote: agent.mode !== "persistent",
  };
}

/** The code component a desktop app downloads for itself, when there is something to show. */
export function bundledCodeRow(inputs: InstallInputs): BundledCodeRow | null {
  const { agent } = inputs;
  const code = agent.bundledCode;
  if (code === null) return null;
  const phase = inputs.track === "prepare" ? inputs.phase : null;
  if (phase === null && code.state !== "stuck") return null;
  const action: AgentAction | null =
    phase === "running" || !allows(agent.connection, "install")
      ? null
      : {
          kind: "prepare-code",
          primary: false,
          status: phase === "failed" ? "ready" : statusOf(inputs.blocked),
          label: "main.action.prepareCode",
          icon: "download",
          tooltip: { key: "tip.prepareCode", params: { name: agent.name } },
        };
  return { version: code.version, action, phase };
}

export function uninstallEntries(agent: Agent, blocked: MessageKey | null): UninstallEntry[] {
  if (!allows(agent.connection, "uninstall")) return [];
  return agent.installs.flatMap((entry) => {
    if (entry.removal === null) return [];
    const alone = !agent.installs.some(
      (other) => other.surface !== entry.surface && other.installed,
    );
    return [
      {
        surface: entry.surface,
        removal: entry.removal,
        disconnects: alone && disconnectable(agent.connection),
        leavesConfig: alone && agent.connection === "overridden",
        status: statusOf(blocked),
      },
    ];
  });
}
