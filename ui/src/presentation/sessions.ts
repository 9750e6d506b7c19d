// The projects and sessions of an agent's command-line surface: recent folders, sessions grouped
// by folder with what each folder offers to continue, paging, and the two small machines that
// expand folders and select sessions for deletion.
import type { DeleteResult, Recent, Session, SessionList } from "../client/records";
import { pluralKey, type MessageKey, type MessageRef } from "../messages/lookup";
import type { LoadState } from "../state/loader";
import { machine } from "../state/store";
import { lastSegment } from "./format";

export interface RecentProject {
  /** The folder as the newest offer wrote it. */
  dir: string;
  name: string;
  at: number;
}

export type SessionNext =
  { kind: "resume" } | { kind: "fork"; line: "yut" | "own" } | { kind: "none"; reason: string };

export interface SessionItem {
  id: string;
  title: string | null;
  at: number | null;
  branch: string | null;
  next: SessionNext;
}

export type ResumeChoice =
  | { kind: "none" }
  | { kind: "session"; id: string; title: string | null }
  | { kind: "blocked"; reason: string };

export interface SessionGroup {
  dir: string;
  name: string;
  at: number | null;
  sessions: SessionItem[];
  resume: ResumeChoice;
}

export type SessionsView =
  | { kind: "loading" }
  | { kind: "failed" }
  | { kind: "empty" }
  | { kind: "folders" }
  | { kind: "sessions"; groups: SessionGroup[]; deletable: boolean };

/** Only used to compare folders: trailing separators dropped, a leading one kept. */
export function folderKey(dir: string): string {
  let end = dir.length;
  while (end > 1 && (dir[end - 1] === "/" || dir[end - 1] === "\\")) end -= 1;
  return dir.slice(0, end);
}

export const RECENT_PROJECTS = 5;

export function recentProjects(
  agentId: string,
  recents: readonly Recent[],
  limit = RECENT_PROJECTS,
  groups: readonly SessionGroup[] = [],
): RecentProject[] {
  const byFolder = new Map<string, RecentProject>();
  const offer = (dir: string, at: number) => {
    const key = folderKey(dir);
    const held = byFolder.get(key);
    if (held === undefined || at > held.at) byFolder.set(key, { dir, name: lastSegment(dir), at });
  };
  for (const recent of recents) {
    if (recent.agent === agentId && recent.dir !== null) offer(recent.dir, recent.at);
  }
  for (const group of groups) if (group.at !== null) offer(group.dir, group.at);
  return [...byFolder.values()].sort((a, b) => b.at - a.at).slice(0, limit);
}

/** Newest first; a missing time is older than any time. */
function newestFirst(a: number | null, b: number | null): number {
  if (a === b) return 0;
  if (a === null) return 1;
  if (b === null) return -1;
  return b - a;
}

function sessionItem(session: Session, line: SessionList["line"]): SessionItem {
  const title = session.title?.trim() || null;
  const parsed = Date.parse(session.updatedAt);
  let next: SessionNext;
  if (session.blocked !== null) next = { kind: "none", reason: session.blocked };
  else if (session.action === "fork" && line !== null) next = { kind: "fork", line };
  else next = { kind: "resume" };
  return {
    id: session.id,
    title,
    at: Number.isNaN(parsed) ? null : parsed,
    branch: session.branch,
    next,
  };
}

function resumeChoice(sessions: readonly SessionItem[]): ResumeChoice {
  const newest = sessions[0];
  if (newest === undefined) return { kind: "none" };
  const resumable = sessions.find((session) => session.next.kind === "resume");
  if (resumable !== undefined) return { kind: "session", id: resumable.id, title: resumable.title };
  return newest.next.kind === "none"
    ? { kind: "blocked", reason: newest.next.reason }
    : { kind: "none" };
}

export function groupSessions(
  sessions: readonly Session[],
  line: SessionList["line"],
): SessionGroup[] {
  const byFolder = new Map<string, { dir: string; items: SessionItem[] }>();
  for (const session of sessions) {
    const key = folderKey(session.dir);
    const group = byFolder.get(key) ?? { dir: session.dir, items: [] };
    group.items.push(sessionItem(session, line));
    byFolder.set(key, group);
  }
  const groups = [...byFolder.values()].map(({ dir, items }) => {
    const sorted = [...items].sort((a, b) => newestFirst(a.at, b.at));
    return {
      dir,
      name: lastSegment(dir),
      at: sorted[0]?.at ?? null,
      sessions: sorted,
      resume: resumeChoice(sorted),
    };
  });
  return groups.sort((a, b) => newestFirst(a.at, b.at));
}

export function sessionsView(state: LoadState<SessionList>): SessionsView {
  if (state.status === "loading") return { kind: "loading" };
  if (state.status === "failed") return { kind: "failed" };
  const list = state.value;
  if (!list.supported) return { kind: "folders" };
  if (list.sessions.length === 0) return { kind: "empty" };
  return {
    kind: "sessions",
    groups: groupSessions(list.sessions, list.line),
    deletable: list.deletable === true,
  };
}

const NO_GROUPS: readonly SessionGroup[] = [];

/** The session groups a sessions loader's state shows, or none. */
export function sessionGroupsOf(state: LoadState<SessionList>): readonly SessionGroup[] {
  const view = sessionsView(state);
  return view.kind === "sessions" ? view.groups : NO_GROUPS;
}

export function resumeFor(view: SessionsView, dir: string): ResumeChoice {
  if (view.kind !== "sessions") return { kind: "none" };
  const key = folderKey(dir);
  return view.groups.find((group) => folderKey(group.dir) === key)?.resume ?? { kind: "none" };
}

/** Folders and a folder's sessions shown before "more". */
export const PAGE_SIZE = 8;

export function firstOf<T>(
  items: readonly T[],
  limit: number,
  all: boolean,
): { shown: readonly T[]; more: number } {
  if (all || items.length <= limit) return { shown: items, more: 0 };
  return { shown: items.slice(0, limit), more: items.length - limit };
}

// --- Which folder is expanded --------------------------------------------------------------------

export interface DisclosureState {
  open: string | null;
  allSessions: boolean;
  allFolders: boolean;
}

export type DisclosureEvent =
  { type: "toggled"; dir: string } | { type: "more-sessions" } | { type: "more-folders" };

export const initialDisclosure: DisclosureState = {
  open: null,
  allSessions: false,
  allFolders: false,
};

const toggled = (state: DisclosureState, event: { dir: string }): DisclosureState => ({
  ...state,
  open: state.open === event.dir ? null : event.dir,
  allSessions: false,
});
const moreFolders = (state: DisclosureState): DisclosureState =>
  state.allFolders ? state : { ...state, allFolders: true };

export const disclosureReducer = machine<DisclosureState, DisclosureEvent, "open" | "closed">(
  "disclosure",
  (state) => (state.open === null ? "closed" : "open"),
  {
    closed: { toggled, "more-folders": moreFolders },
    open: {
      toggled,
      "more-folders": moreFolders,
      "more-sessions": (state) => (state.allSessions ? state : { ...state, allSessions: true }),
    },
  },
);

// --- Selection of sessions for deletion ----------------------------------------------------------

export interface DeleteFailure {
  id: string;
  title: string | null;
  reason: string;
}

export type SelectionState =
  | { mode: "idle"; ids: readonly string[]; failures: readonly DeleteFailure[] }
  | { mode: "confirming"; ids: readonly string[] }
  | { mode: "deleting"; ids: readonly string[] };

export type SelectionEvent =
  | { type: "toggled"; id: string }
  | { type: "picked"; ids: readonly string[]; on: boolean }
  | { type: "cleared" }
  | { type: "asked"; ids: readonly string[] }
  | { type: "declined" }
  | { type: "confirmed" }
  | { type: "listed"; ids: readonly string[] | null }
  | { type: "settled"; failures: readonly DeleteFailure[] };

export const emptySelection: SelectionState = { mode: "idle", ids: [], failures: [] };

function idle(ids: readonly string[], failures: readonly DeleteFailure[]): SelectionState {
  return ids.length === 0 ? emptySelection : { mode: "idle", ids, failures };
}

type Idle = Extract<SelectionState, { mode: "idle" }>;
type Confirming = Extract<SelectionState, { mode: "confirming" }>;

function kept(ids: readonly string[], listed: readonly string[] | null): string[] {
  if (listed === null) return [];
  const present = new Set(listed);
  return ids.filter((id) => present.has(id));
}

export const selectionReducer = machine<SelectionState, SelectionEvent, SelectionState["mode"]>(
  "selection",
  (state) => state.mode,
  {
    idle: {
      toggled: (state, event) => {
        const { ids, failures } = state as Idle;
        return idle(
          ids.includes(event.id) ? ids.filter((id) => id !== event.id) : [...ids, event.id],
          failures,
        );
      },
      picked: (state, event) => {
        const { ids, failures } = state as Idle;
        const rest = ids.filter((id) => !event.ids.includes(id));
        return idle(event.on ? [...rest, ...event.ids] : rest, failures);
      },
      cleared: () => emptySelection,
      asked: (_state, event) =>
        event.ids.length === 0 ? null : { mode: "confirming", ids: event.ids },
      listed: (state, event) => {
        const { ids, failures } = state as Idle;
        const keptIds = kept(ids, event.ids);
        const keptFailures = failures.filter((failure) => keptIds.includes(failure.id));
        if (keptIds.length === ids.length && keptFailures.length === failures.length) return state;
        return idle(keptIds, keptFailures);
      },
    },
    confirming: {
      declined: (state) => idle(state.ids, []),
      confirmed: (state) => ({ mode: "deleting", ids: state.ids }),
      listed: (state, event) => {
        const keptIds = kept((state as Confirming).ids, event.ids);
        if (keptIds.length === state.ids.length) return state;
        return keptIds.length === 0 ? emptySelection : { mode: "confirming", ids: keptIds };
      },
    },
    deleting: {
      listed: (state) => state,
      settled: (_state, event) =>
        idle(
          event.failures.map((failure) => failure.id),
          event.failures,
        ),
    },
  },
);

export interface PickedSession {
  id: string;
  title: string | null;
  dir: string;
}

export interface PickedFolder {
  dir: string;
  name: string;
  count: number;
}

export function pickedSessions(
  selection: SelectionState,
  groups: readonly SessionGroup[],
): PickedSession[] {
  if (selection.ids.length === 0) return [];
  const chosen = new Set(selection.ids);
  return groups.flatMap((group) =>
    group.sessions
      .filter((session) => chosen.has(session.id))
      .map((session) => ({ id: session.id, title: session.title, dir: group.dir })),
  );
}

export function pickedCount(selection: SelectionState, group: SessionGroup): number {
  const chosen = new Set(selection.ids);
  return group.sessions.filter((session) => chosen.has(session.id)).length;
}

export function pickedFolders(
  selection: SelectionState,
  groups: readonly SessionGroup[],
): PickedFolder[] {
  return groups
    .map((group) => ({ dir: group.dir, name: group.name, count: pickedCount(selection, group) }))
    .filter((folder) => folder.count > 0);
}

export function mergeDeleteResults(
  picked: readonly PickedSession[],
  results: readonly DeleteResult[],
): { deleted: number; failures: DeleteFailure[] } {
  const byId = new Map<string, DeleteResult>();
  for (const result of results) byId.set(result.id, result);
  let deleted = 0;
  const failures: DeleteFailure[] = [];
  for (const session of picked) {
    const result = byId.get(session.id);
    if (result?.status === "deleted") deleted += 1;
    else if (result?.status !== "not-found") {
      failures.push({
        id: session.id,
        title: session.title,
        reason: result === undefined ? "unknown-result" : (result.reason ?? "unspecified"),
      });
    }
  }
  return { deleted, failures };
}

/** Every picked session as a failure of unknown result (the whole run failed). */
export function allUnknown(picked: readonly PickedSession[]): DeleteFailure[] {
  return picked.map((session) => ({
    id: session.id,
    title: session.title,
    reason: "unknown-result",
  }));
}

const REASON_KEYS: Readonly<Record<string, MessageKey>> = {
  active: "main.delete.reason.active",
  "unknown-state": "main.delete.reason.unsure",
  ambiguous: "main.delete.reason.ambiguous",
  "outside-root": "main.delete.reason.outside",
  "no-binary": "main.delete.reason.missing",
  "still-there": "main.delete.reason.refused",
  unconfirmed: "main.delete.reason.unconfirmed",
  "out-of-time": "main.delete.reason.late",
  "unknown-result": "main.delete.reason.unknown",
  "not-sent": "main.delete.reason.unsent",
};

/** The text of a deletion failure; every text takes {name} and {code} (the reason itself). */
export function deleteReasonKey(reason: string): MessageKey {
  if (Object.prototype.hasOwnProperty.call(REASON_KEYS, reason)) return REASON_KEYS[reason]!;
  return reason.startsWith("exit-") ? "main.delete.reason.refused" : "main.delete.reason.other";
}

export interface DeleteBar {
  count: MessageRef;
  remove: { label: MessageRef; blocked: MessageKey | null; busy: boolean };
  clearBlocked: MessageKey | null;
}

/** The bar above a selection, or nothing when no session is selected. */
export function deleteBar(selection: SelectionState, picked: number): DeleteBar | null {
  const deleting = selection.mode === "deleting";
  const count = deleting ? selection.ids.length : picked;
  if (count === 0) return null;
  const blocked: MessageKey | null = deleting ? "main.delete.busy" : null;
  return {
    count: { key: "main.delete.count", params: { count } },
    remove: {
      label: deleting
        ? { key: "main.delete.deleting" }
        : { key: pluralKey("main.delete.action", count), params: { count } },
      blocked,
      busy: deleting,
    },
    clearBlocked: blocked,
  };
}
