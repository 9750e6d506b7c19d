import type { Agent, Recent } from "../client/records";
import { hasMessage } from "../messages/lookup";
import type { SessionsView } from "../presentation/sessions";
import { account, agent, overview } from "../state/testing";
import {
  balanceShown,
  choiceItems,
  choiceLook,
  popoverModel,
  rowAction,
  rowLook,
  rowPlan,
  withPlace,
  type PopoverRow,
} from "./model";

const HOUR = 3_600_000;
const desktop = (fields: Partial<Agent> & { id: string }) =>
  agent({ surfaces: ["desktop"], appPath: `/Apps/${fields.id}`, cliVersion: null, ...fields });
const recent = (agentId: string, dir: string | null, at: number): Recent => ({
  agent: agentId,
  dir,
  at,
});

describe("the popover's model", () => {
  const agents = [
    agent({ id: "exp", experimental: true, connection: "connected" }),
    agent({ id: "cli-broken", connection: "broken-file" }),
    desktop({ id: "app", connection: "connected" }),
    agent({ id: "missing", installed: false, connection: "absent" }),
    agent({ id: "odd", connection: "unsupported" }),
    agent({ id: "stale", connection: "outdated" }),
    agent({ id: "changed", connection: "overridden" }),
    agent({ id: "unread", connection: "unreadable" }),
    agent({ id: "ready", connection: "available" }),
  ];
  const model = popoverModel(overview({ agents }));

  it("lists what needs the main window, desktop agents first and experimental ones last", () => {
    expect(model.attention.map((item) => [item.key, item.label])).toEqual([
      ["attention:cli-broken", "status.repair"],
      ["attention:stale", "status.outdated"],
      ["attention:changed", "status.overridden"],
      ["attention:unread", "status.unreadable"],
    ]);
    expect(model.attention[0]?.action).toEqual({
      type: "main",
      navigation: { view: "agent", agent: "cli-broken" },
    });
  });

  it("has a row for every installed agent that can be connected here", () => {
    expect(model.rows.map((row) => row.key)).toEqual([
      "agent:app",
      "agent:cli-broken",
      "agent:stale",
      "agent:changed",
      "agent:unread",
      "agent:ready",
      "agent:exp",
    ]);
  });

  it("lists a broken agent twice: to repair, and as a row that cannot open", () => {
    const row = model.rows.find((one) => one.key === "agent:cli-broken")!;
    expect(row.plan).toEqual({ kind: "blocked" });
    expect(rowAction(row)).toBeNull();
    expect(rowLook(row).hint).toEqual({ key: "main.openBlocked" });
    expect(row.mark.mark).toBe("dot");
  });

  it("lets an agent ready to connect hand over to its page, with an accent status", () => {
    const row = model.rows.find((one) => one.key === "agent:ready")!;
    expect(model.attention.some((item) => item.agent.id === "ready")).toBe(false);
    expect(row.mark.mark).toBe("action");
    expect(rowLook(row)).toMatchObject({
      detail: { key: "popover.connect" },
      status: { key: "popover.connectAction" },
      hint: { key: "popover.connectHint", params: { name: "ready" } },
    });
    expect(rowAction(row)).toEqual({
      type: "main",
      navigation: { view: "agent", agent: "ready" },
    });
  });

  it.each([
    ["signed in", account({ balance: 5, keyAvailable: 2.5 }), true, 2.5],
    ["signed in, amount unknown", account({ balance: null }), true, null],
    ["signed out", null, false, null],
  ])("%s", (_name, held, signedIn, balance) => {
    expect(popoverModel(overview({ account: held }))).toMatchObject({ signedIn, balance });
  });

  it("shows the balance with two decimals, or a dash", () => {
    expect([balanceShown(1234.5), balanceShown(null)]).toEqual(["$1,234.50", "—"]);
  });
});

describe("a row's plan", () => {
  const connected = (fields: Partial<Agent> & { id: string }) =>
    agent({ connection: "connected", ...fields });
  const both = (fields: Partial<Agent> = {}) =>
    desktop({
      id: "both",
      connection: "connected",
      surfaces: ["desktop", "cli"],
      cliVersion: "1.0",
      ...fields,
    });
  const projects = [
    recent("cli", "/home/ann/old", 1 * HOUR),
    recent("cli", "/home/ann/new", 9 * HOUR),
    recent("both", "/home/ann/new", 9 * HOUR),
    recent("other", "/home/ann/elsewhere", 20 * HOUR),
  ];
  const six = Array.from({ length: 6 }, (_, i) => recent("cli", `/p/${i}`, i * HOUR));

  it.each([
    [
      "a broken agent",
      agent({ id: "cli", connection: "broken-helper" }),
      projects,
      "blocked",
      "none",
    ],
    [
      "an agent to connect",
      agent({ id: "cli", connection: "available" }),
      projects,
      "connect",
      "none",
    ],
    [
      "an app without a usable command line",
      desktop({ id: "both", connection: "connected" }),
      projects,
      "app",
      "none",
    ],
    ["an app and a command line, no project", both(), [], "app", "choose"],
    ["an app and a command line with projects", both(), projects, "app", "projects"],
    ["a command line without projects", connected({ id: "cli" }), [], "choose", "none"],
    ["a command line with projects", connected({ id: "cli" }), projects, "project", "projects"],
  ] as const)("%s", (_name, held, recents, plan, choice) => {
    const found = rowPlan(held, { recents: [...recents] });
    expect([found.plan.kind, found.choice.kind]).toEqual([plan, choice]);
  });

  it("opens the newest project and offers at most five", () => {
    const { plan, choice } = rowPlan(connected({ id: "cli" }), { recents: six });
    expect(plan).toEqual({ kind: "project", dir: "/p/5", name: "5" });
    expect(choice.kind === "projects" && choice.projects.map((p) => p.dir)).toEqual([
      "/p/5",
      "/p/4",
      "/p/3",
      "/p/2",
      "/p/1",
    ]);
  });
});

describe("a click on a row", () => {
  const held = agent({ id: "codex" });
  it.each([
    [{ kind: "app" }, { type: "open", agent: "codex", options: { surface: "app" } }],
    [
      { kind: "project", dir: "/w/api", name: "api" },
      { type: "open", agent: "codex", options: { dir: "/w/api", surface: "cli" } },
    ],
    [{ kind: "choose" }, { type: "main", navigation: { view: "choose-folder", agent: "codex" } }],
    [{ kind: "connect" }, { type: "main", navigation: { view: "agent", agent: "codex" } }],
    [{ kind: "blocked" }, null],
  ] as const)("%o", (plan, action) => {
    expect(rowAction({ agent: held, plan })).toEqual(action);
  });
});

describe("an expanded row's project list", () => {
  const row: Pick<PopoverRow, "agent" | "choice"> = {
    agent: agent({ id: "claude-code" }),
    choice: {
      kind: "projects",
      projects: [
        { dir: "/home/ann/shop", name: "shop", at: 3 },
        { dir: "/home/ann/notes", name: "notes", at: 2 },
        { dir: "/home/ann/gone", name: "gone", at: 1 },
      ],
    },
  };
  const view: SessionsView = {
    kind: "sessions",
    deletable: true,
    groups: [
      {
        dir: "/home/ann/shop/",
        name: "shop",
        at: 1,
        sessions: [],
        resume: { kind: "session", id: "s1", title: "title s1" },
      },
      {
        dir: "/home/ann/notes",
        name: "notes",
        at: 1,
        sessions: [],
        resume: { kind: "session", id: "s2", title: null },
      },
      {
        dir: "/home/ann/gone",
        name: "gone",
        at: 1,
        sessions: [],
        resume: { kind: "blocked", reason: "missing-dir" },
      },
    ],
  };
  const open = (dir: string, session?: string) => ({
    type: "open",
    agent: "claude-code",
    options: session === undefined ? { dir, surface: "cli" } : { dir, surface: "cli", session },
  });

  it("continues a folder's session and offers a fresh one beside it", () => {
    const items = choiceItems(row, view);
    expect(items.map((item) => [item.key, item.action, item.resume, item.fresh])).toEqual([
      [
        "/home/ann/shop",
        open("/home/ann/shop", "s1"),
        { title: "title s1" },
        open("/home/ann/shop"),
      ],
      ["/home/ann/notes", open("/home/ann/notes", "s2"), { title: null }, open("/home/ann/notes")],
      ["/home/ann/gone", open("/home/ann/gone"), null, null],
      [
        "choose",
        { type: "main", navigation: { view: "choose-folder", agent: "claude-code" } },
        null,
        null,
      ],
    ]);
  });

  it("shows every project as a plain terminal when sessions cannot be listed", () => {
    const items = choiceItems(row, { kind: "folders" });
    expect(items.map((item) => [item.action, item.resume])).toEqual([
      [open("/home/ann/shop"), null],
      [open("/home/ann/notes"), null],
      [open("/home/ann/gone"), null],
      [{ type: "main", navigation: { view: "choose-folder", agent: "claude-code" } }, null],
    ]);
  });

  it("is empty unless the row offers projects", () => {
    expect(choiceItems({ ...row, choice: { kind: "choose" } }, view)).toEqual([]);
  });

  it("says what each entry does", () => {
    const [resumed, untitled, plain, other] = choiceItems(row, view).map(choiceLook);
    expect(resumed).toEqual({
      label: { text: "shop" },
      detail: { text: "title s1" },
      icon: "play",
      hint: { key: "popover.continue" },
      place: "~/shop",
      fresh: { key: "main.sessions.newHint", params: { project: "shop" } },
    });
    expect(untitled?.detail).toEqual({ key: "main.sessions.untitled" });
    expect(plain).toMatchObject({
      icon: "terminal",
      hint: { key: "popover.openProject", params: { project: "gone" } },
      fresh: null,
    });
    expect(other).toMatchObject({
      label: { key: "popover.chooseOther" },
      icon: "folder-plus",
      place: null,
    });
    expect(withPlace("Continue the last session", "~/shop")).toBe(
      "Continue the last session — ~/shop",
    );
  });
});

describe("what a row says", () => {
  const held = agent({ id: "codex", name: "Codex" });
  const rail = {
    mark: null,
    hint: "rail.hint.connected",
    dimmed: false,
    label: "status.connected",
  } as const;
  it.each([
    [{ kind: "app" }, { key: "popover.openApp" }, { key: "popover.openApp" }, null],
    [
      { kind: "project", dir: "/w/api", name: "api" },
      { text: "api" },
      { key: "popover.openProject", params: { project: "api" } },
      "terminal",
    ],
    [{ kind: "choose" }, { key: "popover.choose" }, { key: "popover.chooseHint" }, "folder-plus"],
    [{ kind: "blocked" }, { key: "main.openBlocked" }, { key: "main.openBlocked" }, null],
  ] as const)("%o", (plan, detail, hint, symbol) => {
    expect(rowLook({ agent: held, plan, mark: rail })).toEqual({
      detail,
      hint,
      symbol,
      status: null,
    });
  });

  it("reads Opening while its open runs, and names a dot's status", () => {
    const look = rowLook(
      {
        agent: held,
        plan: { kind: "app" },
        mark: { ...rail, mark: "dot", label: "status.outdated" },
      },
      true,
    );
    expect(look.detail).toEqual({ key: "popover.opening" });
    expect(look.status).toEqual({ key: "status.outdated" });
  });

  it("uses keys that exist in the tables", () => {
    for (const key of [
      "popover.opening",
      "popover.connectAction",
      "main.openBlocked",
      "main.sessions.untitled",
      "main.sessions.newHint",
    ]) {
      expect(hasMessage(key)).toBe(true);
    }
  });
});
