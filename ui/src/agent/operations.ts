// Every run the user starts from the agent page: it goes through the window's actions, which own
// the operation machine and the refresh afterwards, and ends here as a toast and a log record.
// None of these throws: a failure ends as a warning toast, or as the failed state the page shows.
import type { OpenOptions } from "../client/api";
import { InstallTimedOut, YutError } from "../client/errors";
import {
  ErrorCodes,
  type Agent,
  type Conflict,
  type FieldOption,
  type InstallEvent,
  type PreferenceField,
  type SetResult,
  type Surface,
} from "../client/records";
import { logError } from "../messages/logger";
import { lookupMessage, pluralKey } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import { appliesKey, conflictText } from "../presentation/config";
import { offersUndo, standbyCopyFor, type Intent } from "../presentation/copy";
import { errorMessage } from "../presentation/errors";
import {
  allUnknown,
  mergeDeleteResults,
  type DeleteFailure,
  type PickedSession,
} from "../presentation/sessions";
import type { Actions, OperationResult } from "../state/app";
import { handleNavigation } from "../state/navigation";
import type { RouteTarget } from "./actions";
import { canChooseFolder } from "../presentation/surfaces";
import type { InstallLogEvent, Track } from "./installLog";

export interface OperationContext {
  actions: Actions;
  /** Resolves to the chosen folder, or null when the user cancelled. */
  pickFolder: () => Promise<string | null>;
}

export type InstallSink = (event: InstallLogEvent) => void;

export interface InstallRun<T> {
  track: Track;
  run: (agent: string, onEvent: (event: InstallEvent) => void) => Promise<OperationResult<T>>;
}

/** The text of an error; a program error's detail (its hint) follows after a blank. */
export function errorText(error: unknown): string {
  const message = errorMessage(error);
  const text = lookupMessage(message.key, message.parameters);
  return error instanceof YutError && message.detail ? `${text} ${message.detail}` : text;
}

function reportFailure(context: OperationContext, agent: Agent, verb: string, error: unknown) {
  logError(`main: ${verb} ${agent.id} failed`, error);
  context.actions.toast({ tone: "warning", message: errorText(error) });
}

function success(context: OperationContext, key: MessageKey, params: Record<string, string>) {
  context.actions.toast({ tone: "success", message: lookupMessage(key, params) });
}

const INTENT_TOAST: Record<Intent, MessageKey> = {
  connect: "main.toast.connected",
  takeover: "main.toast.connected",
  repair: "main.toast.repaired",
  reconnect: "main.toast.reconnected",
  update: "main.toast.updated",
  disconnect: "main.toast.disconnected",
};

function runKind(context: OperationContext, agent: Agent, kind: Intent) {
  return kind === "disconnect"
    ? context.actions.disconnect(agent.id)
    : context.actions.connect(agent.id);
}

async function undo(context: OperationContext, agent: Agent, kind: "connect" | "disconnect") {
  try {
    const result = await runKind(context, agent, kind === "connect" ? "disconnect" : "connect");
    if (result.ok) success(context, "main.toast.undone", {});
  } catch (error) {
    reportFailure(context, agent, "undo", error);
  }
}

/** Connect, disconnect, and the connect-again kinds (repair, reconnect, update, take-over). */
export async function runIntent(
  context: OperationContext,
  agent: Agent,
  kind: Intent,
): Promise<void> {
  try {
    const result = await runKind(context, agent, kind);
    if (!result.ok) return;
    const message = lookupMessage(INTENT_TOAST[kind], { name: agent.name });
    if ((kind === "connect" || kind === "disconnect") && offersUndo(agent, kind)) {
      context.actions.toast({
        tone: "success",
        message,
        action: { label: lookupMessage("action.undo"), run: () => void undo(context, agent, kind) },
      });
    } else {
      context.actions.toast({ tone: "success", message });
    }
  } catch (error) {
    reportFailure(context, agent, kind, error);
  }
}

/** The reported conflicts, shown as one lasting warning; the list is the change's result. */
function conflictsOf(context: OperationContext, reply: SetResult): Conflict[] {
  const conflicts = reply.conflicts ?? [];
  if (conflicts.length > 0) {
    context.actions.toast({
      tone: "warning",
      message: lookupMessage("config.prefs.conflict.toast", { detail: conflictText(conflicts) }),
      lasting: true,
    });
  }
  return conflicts;
}

export async function changeModel(
  context: OperationContext,
  agent: Agent,
  model: string,
): Promise<Conflict[] | null> {
  try {
    const result = await context.actions.setModel(agent.id, model, { record: false });
    if (!result.ok) {
      context.actions.toast({ tone: "warning", message: errorText(result.error) });
      return null;
    }
    success(context, "main.toast.modelChanged", { name: agent.name, model });
    return conflictsOf(context, result.value);
  } catch (error) {
    reportFailure(context, agent, "set model for", error);
    return null;
  }
}

export async function changeField(
  context: OperationContext,
  agent: Agent,
  field: PreferenceField,
  option: FieldOption,
): Promise<Conflict[] | null> {
  try {
    const result = await context.actions.setField(agent.id, field.key, option.value, {
      record: false,
    });
    if (!result.ok) {
      context.actions.toast({ tone: "warning", message: errorText(result.error) });
      return null;
    }
    success(context, "config.prefs.toast.changed", {
      name: agent.name,
      field: field.label,
      value: option.label,
      applies: lookupMessage(appliesKey(result.value.applies ?? field.applies)),
    });
    return conflictsOf(context, result.value);
  } catch (error) {
    reportFailure(context, agent, `set ${field.key} for`, error);
    return null;
  }
}

/** The name a switch target shows as. */
export function routeLabel(route: RouteTarget): string {
  if (route === "own") return lookupMessage("main.route.own");
  return route === null ? lookupMessage("main.route.gateway") : route.name;
}

export async function switchRoute(
  context: OperationContext,
  agent: Agent,
  route: RouteTarget,
): Promise<void> {
  const params = { name: agent.name, route: routeLabel(route) };
  try {
    if (agent.mode !== "persistent") {
      // A launch agent has no settings of its own; its route is the default it is opened with.
      if (route === "own")
        throw new Error(`${agent.id} has no settings of its own to switch back to`);
      await context.actions.setRouteDefault(agent.id, route?.id ?? null);
      success(context, "main.toast.routeDefault", params);
      return;
    }
    const result = await context.actions.connect(agent.id, {
      route: route === "own" ? "own" : route === null ? "yut" : route.id,
    });
    if (!result.ok) return;
    success(
      context,
      route === "own" ? standbyCopyFor(agent.id).switched : "main.toast.routeSwitched",
      params,
    );
  } catch (error) {
    reportFailure(context, agent, "switch route for", error);
  }
}

/** A timed-out or stalled attempt, or a broken download, may go on from the bytes received. */
export function resumable(error: unknown): boolean {
  return (
    error instanceof InstallTimedOut ||
    (error instanceof YutError && error.code === ErrorCodes.installDownloadFailed)
  );
}

/** Attempts in a row without new bytes after which a run gives up. */
const IDLE_ATTEMPTS = 2;

/**
 * Runs attempts of an install run until one succeeds, resuming after an interruption as long as
 * bytes keep arriving. Gives the successful reply, or null (the last failure stays recorded).
 */
export async function runWithResume<T>(
  context: OperationContext,
  agent: Agent,
  record: InstallSink,
  install: InstallRun<T>,
): Promise<T | null> {
  const { track } = install;
  record({ agent: agent.id, track, event: { type: "began" } });
  let largest = 0;
  let idle = 0;
  for (;;) {
    const before = largest;
    const result = await install.run(agent.id, (event) => {
      if (event.type === "progress" && event.received > largest) largest = event.received;
      record({ agent: agent.id, track, event });
    });
    if (result.ok) return result.value;
    idle = largest > before ? 0 : idle + 1;
    if (!resumable(result.error) || largest === 0 || idle >= IDLE_ATTEMPTS) return null;
    logError(`main: install ${agent.id} interrupted, resuming`, result.error);
    context.actions.dismiss(agent.id);
  }
}

const HANDOFF_TOAST = {
  null: { key: "main.toast.installed", lasting: false },
  installer: { key: "main.toast.installerOpened", lasting: true },
  app: { key: "main.toast.appRevealed", lasting: true },
  page: { key: "main.toast.downloadPageOpened", lasting: false },
} as const satisfies Record<string, { key: MessageKey; lasting: boolean }>;

export async function installAgent(
  context: OperationContext,
  agent: Agent,
  record: InstallSink,
  surface?: Surface | null,
): Promise<void> {
  try {
    const reply = await runWithResume(context, agent, record, {
      track: surface ? `install:${surface}` : "install",
      run: (id, onEvent) => context.actions.install(id, onEvent, surface ? { surface } : {}),
    });
    if (reply === null) return;
    const shown = HANDOFF_TOAST[reply.handoff ?? "null"] ?? HANDOFF_TOAST.null;
    context.actions.toast({
      tone: "success",
      message: lookupMessage(shown.key, { name: agent.name }),
      ...(shown.lasting ? { lasting: true } : {}),
    });
  } catch (error) {
    reportFailure(context, agent, "install", error);
  }
}

/** Fetches the code component a desktop app could not download itself. */
export async function prepareCode(
  context: OperationContext,
  agent: Agent,
  record: InstallSink,
): Promise<void> {
  try {
    const reply = await runWithResume(context, agent, record, {
      track: "prepare",
      run: (id, onEvent) => context.actions.prepare(id, onEvent),
    });
    if (reply === null) return;
    context.actions.toast({
      tone: "success",
      message: lookupMessage("main.toast.codePrepared"),
      lasting: true,
    });
  } catch (error) {
    reportFailure(context, agent, "prepare", error);
  }
}

export async function uninstallAgent(
  context: OperationContext,
  agent: Agent,
  surface: Surface,
  record: InstallSink,
): Promise<void> {
  const track = `uninstall:${surface}`;
  try {
    const result = await context.actions.uninstall(agent.id, { surface }, (event) =>
      record({ agent: agent.id, track, event }),
    );
    if (!result.ok) return;
    const settings = result.value.handoff === "settings";
    const key: MessageKey = settings
      ? "main.toast.uninstallSettings"
      : result.value.disconnected
        ? "main.toast.uninstalledReleased"
        : "main.toast.uninstalled";
    context.actions.toast({
      tone: "success",
      message: lookupMessage(key, { name: agent.name }),
      ...(settings ? { lasting: true } : {}),
    });
  } catch (error) {
    reportFailure(context, agent, "uninstall", error);
  }
}

export async function openAgent(
  context: OperationContext,
  agent: Agent,
  options: OpenOptions,
): Promise<void> {
  try {
    await context.actions.open(agent.id, options);
  } catch (error) {
    reportFailure(context, agent, "open", error);
  }
}

export async function chooseFolderAndOpen(context: OperationContext, agent: Agent): Promise<void> {
  let folder: string | null;
  try {
    folder = await context.pickFolder();
  } catch (error) {
    reportFailure(context, agent, "pick folder for", error);
    return;
  }
  if (folder === null) return;
  await openAgent(context, agent, { dir: folder, surface: "cli" });
}

/** Deletes the picked sessions and gives the ones that were not deleted, with their reasons. */
export async function deleteSessions(
  context: OperationContext,
  agent: Agent,
  picked: readonly PickedSession[],
): Promise<DeleteFailure[]> {
  if (picked.length === 0) return [];
  try {
    const outcome = await context.actions.deleteSessions(
      agent.id,
      picked.map(({ id, dir }) => ({ id, dir })),
    );
    const { deleted, failures } = mergeDeleteResults(picked, outcome.results);
    const total = picked.length;
    if (outcome.stopped !== null) {
      context.actions.toast({ tone: "warning", message: errorText(outcome.stopped.error) });
    } else if (failures.length > 0) {
      context.actions.toast({
        tone: "warning",
        message: lookupMessage(pluralKey("main.delete.toast.partial", total), {
          failed: failures.length,
          total,
        }),
      });
    } else if (deleted === 0) {
      context.actions.toast({ tone: "warning", message: lookupMessage("main.delete.toast.gone") });
    } else {
      context.actions.toast({
        tone: "success",
        message: lookupMessage(pluralKey("main.delete.toast.deleted", deleted), {
          count: deleted,
          name: agent.name,
        }),
      });
    }
    return failures;
  } catch (error) {
    reportFailure(context, agent, "delete sessions", error);
    return allUnknown(picked);
  }
}

export interface HandOffContext extends OperationContext {
  /** The current overview's agents, or none. */
  agents: () => readonly Agent[];
}

/** The main window's handler of a navigation request the popover sent. */
export async function chooseFolderHandOff(
  context: HandOffContext,
  request: unknown,
): Promise<void> {
  const parsed = handleNavigation(context.actions, request);
  if (parsed?.view !== "choose-folder" || parsed.agent === undefined) return;
  const id = parsed.agent;
  const agent = context.agents().find((one) => one.id === id);
  if (agent === undefined || !canChooseFolder(agent)) {
    logError("hand-off: cannot choose a folder for", id);
    return;
  }
  await chooseFolderAndOpen(context, agent);
}
