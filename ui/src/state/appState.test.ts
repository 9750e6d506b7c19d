import { setLogSink } from "../messages/logger";
import {
  accountBanner,
  appReducer,
  defaultAgent,
  initialAppState,
  overviewReducer,
  pageAgent,
  railGroups,
  railParts,
  selectedAgent,
  spendable,
  watchedFiles,
  type AppState,
  type OverviewState,
} from "./appState";
import { handleNavigation, parseNavigation } from "./navigation";
import {
  AllowedActions,
  disconnectable,
  IllegalTransition,
  operationTransition,
  type OperationEvent,
  type OperationState,
} from "./operation";
import { account, agent, overview } from "./testing";
import { watchOnLoaded, watchRegistration } from "./watch";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});
afterEach(() => {
  setLogSink(null);
  vi.restoreAllMocks();
});

describe("operation machine", () => {
  const states: OperationState[] = [
    "idle",
    "connecting",
    "disconnecting",
    "installing",
    "uninstalling",
    "failed",
  ];
  const events: OperationEvent[] = [
    "connect",
    "disconnect",
    "install",
    "uninstall",
    "succeeded",
    "failed",
    "dismiss",
  ];
  const allowed: Record<string, OperationState> = {
    "idle connect": "connecting",
    "idle disconnect": "disconnecting",
    "idle install": "installing",
    "idle uninstall": "uninstalling",
    "failed dismiss": "idle",
  };
  for (const running of ["connecting", "disconnecting", "installing", "uninstalling"]) {
    allowed[`${running} succeeded`] = "idle";
    allowed[`${running} failed`] = "failed";
  }
  const pairs = states.flatMap((state) => events.map((event) => [state, event] as const));

  it.each(pairs)("%s + %s", (state, event) => {
    const next = allowed[`${state} ${event}`];
    if (next !== undefined) {
      expect(operationTransition(state, event)).toBe(next);
      return;
    }
    let caught: unknown;
    try {
      operationTransition(state, event);
    } catch (error) {
      caught = error;
    }
    expect(caught).toBeInstanceOf(IllegalTransition);
    expect(caught).toMatchObject({
      name: "IllegalTransition",
      state,
      event,
      message: `illegal transition: ${state} + ${event}`,
    });
  });

  it("allows by connection, and disconnectable leaves out overridden", () => {
    expect(AllowedActions.foreign).toEqual(["connect", "install", "uninstall"]);
    expect(AllowedActions.unreadable).toEqual(["uninstall"]);
    expect(disconnectable("overridden")).toBe(false);
    expect(disconnectable("standby")).toBe(true);
    expect(disconnectable("foreign")).toBe(false);
  });
});

describe("app reducer", () => {
  const shown = overview();
  const ready: OverviewState = { status: "ready", overview: shown };
  const remembered: OverviewState = { status: "ready", overview: shown, remembered: true };
  const failed: OverviewState = { status: "failed", error: "x" };
  const loading: OverviewState = { status: "loading" };

  it.each([
    ["loading", loading, { type: "requested" }, "same"],
    ["ready", ready, { type: "requested" }, "same"],
    ["failed", failed, { type: "requested" }, loading],
    ["loading", loading, { type: "remembered", overview: shown }, remembered],
    ["ready", ready, { type: "remembered", overview: overview({ version: "2" }) }, "same"],
    ["failed", failed, { type: "remembered", overview: shown }, "same"],
    ["remembered", remembered, { type: "loaded", overview: structuredClone(shown) }, ready],
    ["ready", ready, { type: "loaded", overview: structuredClone(shown) }, "same"],
    ["ready", ready, { type: "loaded", overview: overview({ version: "2" }) }, "new"],
    ["ready", ready, { type: "failed", error: "e" }, { status: "failed", error: "e" }],
  ] as const)("%s + %o", (_name, state, event, next) => {
    const result = overviewReducer(state, event);
    if (next === "same") expect(result).toBe(state);
    else if (next === "new") expect(result).toEqual({ status: "ready", overview: event.overview });
    else expect(result).toEqual(next);
  });

  it("keeps the whole state when the overview is unchanged", () => {
    const state: AppState = { ...initialAppState, overview: ready };
    const next = appReducer(state, {
      type: "overview",
      event: { type: "loaded", overview: structuredClone(shown) },
    });
    expect(next).toBe(state);
  });

  it("replaces an older toast of the same message and numbers toasts", () => {
    let state = appReducer(initialAppState, {
      type: "toasted",
      toast: { tone: "success", message: "a" },
    });
    state = appReducer(state, { type: "toasted", toast: { tone: "success", message: "b" } });
    state = appReducer(state, { type: "toasted", toast: { tone: "warning", message: "a" } });
    expect(state.toasts).toEqual([
      { id: 2, tone: "success", message: "b" },
      { id: 3, tone: "warning", message: "a" },
    ]);
    expect(state.nextToast).toBe(4);
    expect(appReducer(state, { type: "toast-dismissed", id: 2 }).toasts.map((t) => t.id)).toEqual([
      3,
    ]);
  });

  it("opens settings on the given, the open or the general section, and closes them", () => {
    let state = appReducer(initialAppState, { type: "settings-opened" });
    expect(state.settings).toBe("general");
    state = appReducer(state, { type: "settings-opened", section: "routes" });
    state = appReducer(state, { type: "settings-opened" });
    expect(state.settings).toBe("routes");
    state = appReducer(state, { type: "selected", agent: "codex" });
    expect(state).toMatchObject({ selected: "codex", view: "agent", settings: null });
    expect(appReducer(state, { type: "settings-closed" })).toBe(state);
  });

  it("records a failure with the state it failed from and removes idle entries", () => {
    let state = appReducer(initialAppState, { type: "operation", agent: "a", event: "install" });
    state = appReducer(state, { type: "operation", agent: "a", event: "failed", error: "e" });
    expect(state.operations).toEqual({ a: { state: "failed", error: "e", from: "installing" } });
    state = appReducer(state, { type: "operation", agent: "a", event: "dismiss" });
    expect(state.operations).toEqual({});
    expect(() => appReducer(state, { type: "operation", agent: "a", event: "dismiss" })).toThrow(
      "illegal transition: idle + dismiss",
    );
  });
});

describe("selectors", () => {
  const withOverview = (shown: ReturnType<typeof overview>, selected: string | null = null) =>
    ({ ...initialAppState, overview: { status: "ready", overview: shown }, selected }) as AppState;

  it("picks the default agent from the newest recent, first on ties", () => {
    const agents = [agent({ id: "a" }), agent({ id: "b" }), agent({ id: "c" })];
    const recents = [
      { agent: "gone", dir: null, at: 99 },
      { agent: "b", dir: null, at: 5 },
      { agent: "c", dir: null, at: 5 },
    ];
    expect(defaultAgent(overview({ agents, recents }))?.id).toBe("b");
    expect(defaultAgent(overview({ agents, recents: [] }))?.id).toBe("a");
    expect(defaultAgent(overview({ agents: [] }))).toBeUndefined();
  });

  it("falls back from a vanished selection, and shows nothing when nothing can connect", () => {
    const agents = [agent({ id: "a" }), agent({ id: "b" })];
    expect(selectedAgent(withOverview(overview({ agents }), "gone"))?.id).toBe("a");
    expect(pageAgent(withOverview(overview({ agents }), "gone"))?.id).toBe("a");
    const missing = [
      agent({ id: "x", connection: "absent" }),
      agent({ id: "y", connection: "unsupported" }),
    ];
    expect(pageAgent(withOverview(overview({ agents: missing })))).toBeUndefined();
    expect(pageAgent(withOverview(overview({ agents: missing }), "y"))?.id).toBe("y");
    expect(pageAgent(initialAppState)).toBeUndefined();
  });

  it("orders the rail desktop, command line, experimental and groups by installed", () => {
    const agents = [
      agent({ id: "exp", experimental: true, surfaces: ["desktop"] }),
      agent({ id: "cli", installed: false }),
      agent({ id: "app", surfaces: ["desktop", "cli"] }),
    ];
    const shown = overview({ agents });
    expect(Object.values(railParts(shown)).map((part) => part.map((a) => a.id))).toEqual([
      ["app"],
      ["cli"],
      ["exp"],
    ]);
    expect(railGroups(shown).map((g) => [g.id, g.agents.map((a) => a.id)])).toEqual([
      ["installed", ["app", "exp"]],
      ["missing", ["cli"]],
    ]);
    expect(railGroups(overview({ agents: [agents[2]!] })).map((g) => g.id)).toEqual(["installed"]);
  });

  it.each([
    ["signed out, a gateway agent connected", null, [{ connection: "foreign" }], "signed-out"],
    ["signed out, only a routed agent", null, [{ connection: "connected", routeId: "r" }], null],
    ["rejected", account({ check: "rejected", daysLeft: 1 }), [], "rejected"],
    ["offline", account({ check: "unverified" }), [], "offline"],
    ["expired", account({ daysLeft: -2 }), [], { kind: "expiring", days: 0 }],
    ["8 days left", account({ daysLeft: 8 }), [], null],
    [
      "key below 1",
      account({ balance: 5, keyAvailable: 0.5 }),
      [],
      { kind: "low-balance", amount: 0.5 },
    ],
    ["unlimited key", account({ balance: 5, keyAvailable: 0.5, unlimited: true }), [], null],
    ["no amounts", account({ balance: null }), [], null],
  ] as const)("banner: %s", (_name, acct, agentFields, expected) => {
    const agents = agentFields.map((fields, i) => agent({ id: `a${i}`, ...fields }));
    const banner = accountBanner(overview({ account: acct, agents }));
    if (expected === null) expect(banner).toBeUndefined();
    else if (typeof expected === "string") expect(banner).toEqual({ kind: expected });
    else expect(banner).toEqual(expected);
  });

  it("spendable takes the smallest known amount", () => {
    expect(spendable(account({ balance: 3, keyAvailable: 2 }))).toBe(2);
    expect(spendable(account({ balance: null, keyAvailable: 2 }))).toBe(2);
    expect(spendable(account({ balance: null, keyAvailable: null }))).toBeNull();
  });

  it("lists watched files in overview order", () => {
    const agents = [
      agent({ id: "a", configFile: "/b.json" }),
      agent({ id: "b" }),
      agent({ id: "c", configFile: "/a.toml" }),
    ];
    expect(watchedFiles(overview({ agents }))).toEqual(["/b.json", "/a.toml"]);
  });
});

describe("navigation", () => {
  it.each([
    [
      { view: "agent", agent: "codex" },
      { view: "agent", agent: "codex" },
    ],
    [
      { view: "choose-folder", agent: "codex" },
      { view: "choose-folder", agent: "codex" },
    ],
    [{ view: "settings", agent: "codex" }, { view: "settings" }],
    [{ view: "login" }, { view: "login" }],
    [{ view: "agent", agent: "" }, undefined],
    [{ view: "agent" }, undefined],
    [{ view: "doctor" }, undefined],
    ["agent", undefined],
    [null, undefined],
  ])("parses %o", (value, expected) => {
    expect(parseNavigation(value)).toEqual(expected);
  });

  it("applies a request and logs one it cannot read", () => {
    const logged: string[] = [];
    setLogSink((what) => logged.push(what));
    const actions = { select: vi.fn(), openSettings: vi.fn(), show: vi.fn() };
    expect(handleNavigation(actions, { view: "agent", agent: "" })).toBeUndefined();
    expect(logged).toEqual(["navigation: unrecognised request from the popover"]);
    handleNavigation(actions, { view: "settings", agent: "x" });
    handleNavigation(actions, { view: "choose-folder", agent: "codex" });
    handleNavigation(actions, { view: "login" });
    expect(actions.openSettings).toHaveBeenCalledWith();
    expect(actions.select).toHaveBeenCalledWith("codex");
    expect(actions.show).toHaveBeenCalledWith("login");
  });
});

describe("watchRegistration", () => {
  it("registers a changed set once and retries after a failure", async () => {
    const logged: string[] = [];
    setLogSink((what) => logged.push(what));
    const register = vi.fn<(files: readonly string[]) => Promise<unknown>>();
    register.mockRejectedValueOnce(new Error("not watching")).mockResolvedValue(null);
    const registerFiles = watchRegistration(register);
    await registerFiles(["/b", "/a"]);
    expect(logged).toEqual(["overview: registering watched files failed"]);
    await registerFiles(["/a", "/b"]);
    await registerFiles(["/b", "/a"]);
    expect(register.mock.calls).toEqual([[["/b", "/a"]], [["/a", "/b"]]]);
    await registerFiles([]);
    expect(register).toHaveBeenCalledTimes(3);
  });
});

describe("watchOnLoaded", () => {
  it("registers the agents' configuration files from each overview when their set changes", async () => {
    const register = vi
      .fn<(files: readonly string[]) => Promise<unknown>>()
      .mockResolvedValue(null);
    const onLoaded = watchOnLoaded(register);
    const a = agent({ id: "a", configFile: "/a" });
    const b = agent({ id: "b", configFile: "/b" });
    onLoaded(overview({ agents: [a, b] }));
    onLoaded(overview({ agents: [b, a] }));
    await Promise.resolve();
    expect(register.mock.calls).toEqual([[["/a", "/b"]]]);
  });
});
