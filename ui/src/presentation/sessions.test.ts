import type { Session, SessionList } from "../client/records";
import { IllegalMachineTransition } from "../state/store";
import {
  deleteBar,
  deleteReasonKey,
  disclosureReducer,
  emptySelection,
  firstOf,
  folderKey,
  groupSessions,
  initialDisclosure,
  mergeDeleteResults,
  pickedFolders,
  pickedSessions,
  recentProjects,
  resumeFor,
  selectionReducer,
  sessionGroupsOf,
  sessionsView,
  type SelectionEvent,
  type SelectionState,
} from "./sessions";

function session(
  id: string,
  dir: string,
  updatedAt: string,
  fields: Partial<Session> = {},
): Session {
  return {
    id,
    dir,
    title: ` ${id} `,
    updatedAt,
    branch: null,
    blocked: null,
    action: "resume",
    ...fields,
  };
}

const list = (sessions: Session[], fields: Partial<SessionList> = {}): SessionList => ({
  agent: "claude-code",
  supported: true,
  sessions,
  deletable: true,
  line: "yut",
  ...fields,
});

describe("folders and recent projects", () => {
  it.each([
    ["/a/b/", "/a/b"],
    ["C:\\p\\\\", "C:\\p"],
    ["/", "/"],
    ["\\", "\\"],
    ["", ""],
  ])("folder key of %s", (dir, key) => {
    expect(folderKey(dir)).toBe(key);
  });

  it("merges one folder written with and without a trailing separator, dated by the newest", () => {
    const recents = [
      { agent: "claude-code", dir: "C:\\work\\app\\", at: 10 },
      { agent: "claude-code", dir: "C:\\work\\app", at: 30 },
      { agent: "codex", dir: "C:\\other", at: 99 },
      { agent: "claude-code", dir: null, at: 50 },
    ];
    const groups = groupSessions(
      [session("s", "C:\\work\\app\\", "1970-01-01T00:00:00.020Z")],
      "yut",
    );
    expect(recentProjects("claude-code", recents, 5, groups)).toEqual([
      { dir: "C:\\work\\app", name: "app", at: 30 },
    ]);
  });

  it("keeps the earlier offer on equal times and the newest five", () => {
    const recents = Array.from({ length: 7 }, (_, i) => ({ agent: "a", dir: `/p${i}`, at: i }));
    recents.push({ agent: "a", dir: "/p6/", at: 6 });
    const projects = recentProjects("a", recents);
    expect(projects.map((p) => p.dir)).toEqual(["/p6", "/p5", "/p4", "/p3", "/p2"]);
  });
});

describe("sessions", () => {
  it("groups by folder, newest first, undated last, and picks what to continue", () => {
    const groups = groupSessions(
      [
        session("old", "/a", "2026-01-01T00:00:00Z"),
        session("blocked", "/a/", "2026-03-01T00:00:00Z", { blocked: "missing-dir" }),
        session("undated", "/b", "not a date"),
        session("fork", "/c", "2026-02-01T00:00:00Z", { action: "fork" }),
        session("empty", "/b", "2026-01-02T00:00:00Z", { title: "  " }),
      ],
      "own",
    );
    expect(groups.map((g) => [g.dir, g.sessions.map((s) => s.id)])).toEqual([
      ["/a", ["blocked", "old"]],
      ["/c", ["fork"]],
      ["/b", ["empty", "undated"]],
    ]);
    expect(groups[0]!.resume).toEqual({ kind: "session", id: "old", title: "old" });
    expect(groups[1]!.resume).toEqual({ kind: "none" });
    expect(groups[1]!.sessions[0]!.next).toEqual({ kind: "fork", line: "own" });
    expect(groups[2]!.sessions.map((s) => [s.title, s.at])).toEqual([
      [null, Date.parse("2026-01-02T00:00:00Z")],
      ["undated", null],
    ]);
  });

  it("offers the block reason when no session can be continued", () => {
    const groups = groupSessions(
      [session("x", "/gone", "2026-01-01T00:00:00Z", { blocked: "missing-dir" })],
      null,
    );
    expect(groups[0]!.resume).toEqual({ kind: "blocked", reason: "missing-dir" });
    const undated = groupSessions([session("u", "/u", "??")], "yut");
    expect(undated[0]!.at).toBeNull();
  });

  it("treats a fork without a line as resumable", () => {
    expect(
      groupSessions([session("f", "/f", "2026-01-01", { action: "fork" })], null)[0]!.resume,
    ).toMatchObject({
      kind: "session",
      id: "f",
    });
  });

  it.each([
    [{ status: "loading" }, "loading"],
    [{ status: "failed", error: "x" }, "failed"],
    [{ status: "ready", value: list([], { supported: false }), at: 0 }, "folders"],
    [{ status: "reloading", value: list([]), at: 0 }, "empty"],
    [{ status: "ready", value: list([session("s", "/a", "2026-01-01")]), at: 0 }, "sessions"],
  ] as const)("view of %o", (state, kind) => {
    expect(sessionsView(state).kind).toBe(kind);
  });

  it("finds a folder's resume choice by folder key", () => {
    const view = sessionsView({
      status: "ready",
      value: list([session("s", "/a/", "2026-01-01")]),
      at: 0,
    });
    expect(resumeFor(view, "/a")).toMatchObject({ kind: "session", id: "s" });
    expect(resumeFor(view, "/b")).toEqual({ kind: "none" });
    expect(resumeFor({ kind: "loading" }, "/a")).toEqual({ kind: "none" });
  });

  it.each([
    [[1, 2, 3], 3, false, [1, 2, 3], 0],
    [[1, 2, 3, 4], 3, false, [1, 2, 3], 1],
    [[1, 2, 3, 4], 3, true, [1, 2, 3, 4], 0],
  ])("firstOf(%o, %d, %s)", (items, limit, all, shown, more) => {
    expect(firstOf(items, limit, all)).toEqual({ shown, more });
  });
});

describe("disclosure machine", () => {
  it("toggles a folder, shows more, and refuses more sessions with no folder open", () => {
    let state = disclosureReducer(initialDisclosure, { type: "toggled", dir: "/a" });
    state = disclosureReducer(state, { type: "more-sessions" });
    expect(state).toEqual({ open: "/a", allSessions: true, allFolders: false });
    expect(disclosureReducer(state, { type: "more-sessions" })).toBe(state);
    state = disclosureReducer(state, { type: "toggled", dir: "/b" });
    expect(state).toEqual({ open: "/b", allSessions: false, allFolders: false });
    state = disclosureReducer(state, { type: "toggled", dir: "/b" });
    expect(state.open).toBeNull();
    const more = disclosureReducer(state, { type: "more-folders" });
    expect(disclosureReducer(more, { type: "more-folders" })).toBe(more);
    expect(() => disclosureReducer(state, { type: "more-sessions" })).toThrow(
      new IllegalMachineTransition("disclosure", "closed", "more-sessions"),
    );
  });
});

describe("selection machine", () => {
  const failure = (id: string) => ({ id, title: null, reason: "active" });
  const idle: SelectionState = { mode: "idle", ids: ["a", "b"], failures: [failure("a")] };
  const confirming: SelectionState = { mode: "confirming", ids: ["a", "b"] };
  const deleting: SelectionState = { mode: "deleting", ids: ["a", "b"] };

  const allEvents: SelectionEvent[] = [
    { type: "toggled", id: "a" },
    { type: "picked", ids: ["c"], on: true },
    { type: "cleared" },
    { type: "asked", ids: ["a"] },
    { type: "declined" },
    { type: "confirmed" },
    { type: "listed", ids: ["a", "b"] },
    { type: "settled", failures: [] },
  ];
  const legal: Record<SelectionState["mode"], string[]> = {
    idle: ["toggled", "picked", "cleared", "asked", "listed"],
    confirming: ["declined", "confirmed", "listed"],
    deleting: ["listed", "settled"],
  };
  const pairs = [idle, confirming, deleting].flatMap((state) =>
    allEvents.map((event) => [state.mode, event.type, state, event] as const),
  );

  it.each(pairs)("%s + %s", (mode, type, state, event) => {
    if (legal[mode].includes(type)) expect(() => selectionReducer(state, event)).not.toThrow();
    else
      expect(() => selectionReducer(state, event)).toThrow(
        `illegal selection transition: ${mode} + ${type}`,
      );
  });

  it.each([
    [
      "deselecting the last id clears the failures",
      { mode: "idle", ids: ["a"], failures: [failure("a")] },
      { type: "toggled", id: "a" },
      emptySelection,
    ],
    [
      "toggling appends",
      idle,
      { type: "toggled", id: "c" },
      { mode: "idle", ids: ["a", "b", "c"], failures: [failure("a")] },
    ],
    [
      "picking moves ids to the end",
      idle,
      { type: "picked", ids: ["a", "c"], on: true },
      { mode: "idle", ids: ["b", "a", "c"], failures: [failure("a")] },
    ],
    ["unpicking removes", idle, { type: "picked", ids: ["a", "b"], on: false }, emptySelection],
    ["asking confirms", idle, { type: "asked", ids: ["a"] }, { mode: "confirming", ids: ["a"] }],
    [
      "declining drops failures",
      confirming,
      { type: "declined" },
      { mode: "idle", ids: ["a", "b"], failures: [] },
    ],
    ["confirming deletes", confirming, { type: "confirmed" }, deleting],
    [
      "settling keeps the failures selected",
      deleting,
      { type: "settled", failures: [failure("b")] },
      { mode: "idle", ids: ["b"], failures: [failure("b")] },
    ],
    [
      "listing nothing empties a confirmation",
      confirming,
      { type: "listed", ids: null },
      emptySelection,
    ],
    ["listing nothing empties the selection", idle, { type: "listed", ids: null }, emptySelection],
    [
      "listing fewer narrows a confirmation",
      confirming,
      { type: "listed", ids: ["b", "z"] },
      { mode: "confirming", ids: ["b"] },
    ],
    [
      "listing fewer drops their failures",
      idle,
      { type: "listed", ids: ["b"] },
      { mode: "idle", ids: ["b"], failures: [] },
    ],
  ] as [string, SelectionState, SelectionEvent, SelectionState][])(
    "%s",
    (_name, state, event, next) => {
      expect(selectionReducer(state, event)).toEqual(next);
    },
  );

  it.each([idle, confirming, deleting])("keeps %o when everything is still listed", (state) => {
    expect(selectionReducer(state, { type: "listed", ids: ["b", "a", "z"] })).toBe(state);
  });

  it("refuses to ask with nothing picked", () => {
    expect(() => selectionReducer(idle, { type: "asked", ids: [] })).toThrow(
      IllegalMachineTransition,
    );
  });
});

describe("picking and deleting", () => {
  const groups = groupSessions(
    [
      session("a1", "/a", "2026-01-03"),
      session("a2", "/a", "2026-01-02"),
      session("b1", "/b", "2026-01-01"),
    ],
    "yut",
  );
  const selection: SelectionState = { mode: "idle", ids: ["b1", "a2", "gone"], failures: [] };

  it("walks groups in order for picked sessions and folders", () => {
    expect(pickedSessions(selection, groups)).toEqual([
      { id: "a2", title: "a2", dir: "/a" },
      { id: "b1", title: "b1", dir: "/b" },
    ]);
    expect(pickedFolders(selection, groups)).toEqual([
      { dir: "/a", name: "a", count: 1 },
      { dir: "/b", name: "b", count: 1 },
    ]);
    expect(pickedSessions(emptySelection, groups)).toEqual([]);
  });

  it("merges results: not-found is neither, missing is unknown, no reason is unspecified", () => {
    const picked = [
      { id: "d", title: "D", dir: "/" },
      { id: "n", title: null, dir: "/" },
      { id: "m", title: "M", dir: "/" },
      { id: "f", title: "F", dir: "/" },
      { id: "r", title: "R", dir: "/" },
    ];
    const merged = mergeDeleteResults(picked, [
      { id: "d", status: "failed", reason: "active" },
      { id: "d", status: "deleted" },
      { id: "n", status: "not-found" },
      { id: "f", status: "failed" },
      { id: "r", status: "failed", reason: "exit-2" },
    ]);
    expect(merged).toEqual({
      deleted: 1,
      failures: [
        { id: "m", title: "M", reason: "unknown-result" },
        { id: "f", title: "F", reason: "unspecified" },
        { id: "r", title: "R", reason: "exit-2" },
      ],
    });
  });

  it.each([
    ["active", "main.delete.reason.active"],
    ["unknown-state", "main.delete.reason.unsure"],
    ["outside-root", "main.delete.reason.outside"],
    ["still-there", "main.delete.reason.refused"],
    ["exit-127", "main.delete.reason.refused"],
    ["out-of-time", "main.delete.reason.late"],
    ["unknown-result", "main.delete.reason.unknown"],
    ["not-sent", "main.delete.reason.unsent"],
    ["unspecified", "main.delete.reason.other"],
    ["constructor", "main.delete.reason.other"],
  ])("reason %s", (reason, key) => {
    expect(deleteReasonKey(reason)).toBe(key);
  });

  it.each([
    ["nothing picked", emptySelection, 0, null],
    [
      "one picked",
      { mode: "idle", ids: ["a"], failures: [] },
      1,
      {
        count: { key: "main.delete.count", params: { count: 1 } },
        remove: {
          label: { key: "main.delete.action.one", params: { count: 1 } },
          blocked: null,
          busy: false,
        },
        clearBlocked: null,
      },
    ],
    [
      "deleting counts the ids being deleted",
      { mode: "deleting", ids: ["a", "b"] },
      0,
      {
        count: { key: "main.delete.count", params: { count: 2 } },
        remove: { label: { key: "main.delete.deleting" }, blocked: "main.delete.busy", busy: true },
        clearBlocked: "main.delete.busy",
      },
    ],
  ] as const)("delete bar with %s", (_name, state, picked, bar) => {
    expect(deleteBar(state as SelectionState, picked)).toEqual(bar);
  });
});

describe("sessionGroupsOf", () => {
  it("gives groups only for a listed sessions state", () => {
    expect(sessionGroupsOf({ status: "loading" })).toEqual([]);
    const ready = {
      status: "ready",
      value: list([session("s", "/a", "2026-01-01")]),
      at: 0,
    } as const;
    expect(sessionGroupsOf(ready).map((group) => group.dir)).toEqual(["/a"]);
  });
});
