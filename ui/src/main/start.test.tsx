import { act } from "@testing-library/react";
import { createBridge } from "../platform/bridge";
import { createFakeIpc, type FakeIpc } from "../platform/fakeIpc";
import { pageLanguage } from "../messages/language";
import { logError, setLogSink } from "../messages/logger";
import { agent, overview, settle } from "../state/testing";
import { startPage } from "./start";

const english = pageLanguage(() => undefined, "en-US");
const WINDOWS_AGENT = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36";

function bridgeFor(label: string): { ipc: FakeIpc; bridge: ReturnType<typeof createBridge> } {
  const ipc = createFakeIpc(label);
  // No command ever answers: the overview stays loading, which is all these tests need, and the
  // update checks of the pages started before stay quiet.
  for (const command of [
    "yut",
    "remembered_overview",
    "watch_paths",
    "log_event",
    "updater.check",
  ]) {
    ipc.handle(command, () => new Promise(() => undefined));
  }
  return { ipc, bridge: createBridge({ ipc, userAgent: WINDOWS_AGENT }) };
}

/** Starts the page and waits for its root view; gives what it logs from then on. */
async function startLogged(bridge: ReturnType<typeof createBridge>): Promise<string[]> {
  const logged: string[] = [];
  await act(async () => {
    startPage(bridge, english);
    setLogSink((what) => logged.push(what));
    await vi.dynamicImportSettled();
    await settle();
  });
  return logged;
}

afterEach(() => {
  setLogSink(null);
  document.body.innerHTML = "";
  vi.restoreAllMocks();
});

describe("start of the page", () => {
  it("stops when the page has no root element", () => {
    const { bridge } = bridgeFor("main");
    expect(() => startPage(bridge, english)).toThrow("index.html has no #root");
  });

  it("prepares the main window's document, loads and subscribes", async () => {
    document.body.innerHTML = '<div id="root"></div>';
    const { ipc, bridge } = bridgeFor("main");
    await act(async () => {
      startPage(bridge, english);
      await settle();
    });
    const root = document.documentElement;
    expect(root.getAttribute("data-platform")).toBe("windows");
    expect(root.getAttribute("data-theme")).toBe("light");
    expect(root.lang).toMatch(/^(en|zh)$/);
    const commands = ipc.calls.map((call) => call.command);
    expect(commands).toContain("remembered_overview");
    expect(ipc.calls.find((call) => call.command === "yut")?.args?.args).toEqual([
      "desktop",
      "overview",
    ]);
    const events = ipc.listeners.map((listener) => `${listener.event}@${listener.target}`);
    expect(events).toEqual(expect.arrayContaining(["yut://changed@any", "yut://navigate@main"]));
    expect(document.querySelector(".titlebar")).not.toBeNull();
  });

  it.each(["main", "popover"])("the %s window's failures go to the shell's log", async (label) => {
    document.body.innerHTML = '<div id="root"></div>';
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { ipc, bridge } = bridgeFor(label);
    await act(async () => {
      startPage(bridge, english);
      await settle();
    });
    logError("overview: load failed", "boom");
    expect(ipc.calls.filter((call) => call.command === "log_event")).toEqual([
      { command: "log_event", args: { what: "overview: load failed", detail: ["boom"] } },
    ]);
  });

  it.each([
    [
      "main",
      [
        "overview: listening for changes failed",
        "navigation: listening for the popover's requests failed",
        "update: listening for changes failed",
      ],
    ],
    ["popover", ["popover: listening for showings failed"]],
  ])("the %s window logs a subscription the shell refuses as its own", async (label, expected) => {
    document.body.innerHTML = '<div id="root"></div>';
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(document, "hasFocus").mockReturnValue(false);
    const { ipc } = bridgeFor(label);
    ipc.handle("size_popover", () => null);
    const refusing = { ...ipc, listen: () => Promise.reject(new Error("not allowed")) };
    const bridge = createBridge({ ipc: refusing, userAgent: WINDOWS_AGENT });
    const logged = await startLogged(bridge);
    expect(logged).toEqual(expect.arrayContaining(expected));
  });

  it("renders the window's view only once the first screen's faces have loaded", async () => {
    document.body.innerHTML = '<div id="root"></div>';
    let loaded = () => undefined as void;
    const face = {
      family: '"Plus Jakarta Sans"',
      weight: "400 800",
      load: () => new Promise((done) => (loaded = () => done(face))),
    };
    Object.defineProperty(document, "fonts", { value: new Set([face]), configurable: true });
    try {
      const { bridge } = bridgeFor("main");
      await act(async () => {
        startPage(bridge, english);
        await settle();
      });
      const root = document.getElementById("root")!;
      expect(root.childElementCount).toBe(0);
      await act(async () => {
        loaded();
        await settle();
      });
      expect(root.childElementCount).toBeGreaterThan(0);
    } finally {
      Reflect.deleteProperty(document, "fonts");
    }
  });

  it("the popover does not refresh while its document lacks the focus", async () => {
    document.body.innerHTML = '<div id="root"></div>';
    vi.spyOn(document, "hasFocus").mockReturnValue(false);
    const { ipc, bridge } = bridgeFor("popover");
    await act(async () => {
      startPage(bridge, english);
      await settle();
    });
    expect(ipc.calls.map((call) => call.command)).not.toContain("yut");
  });

  it("the popover refreshes when shown and renders its own view", async () => {
    document.body.innerHTML = '<div id="root"></div>';
    vi.spyOn(document, "hasFocus").mockReturnValue(false);
    const { ipc, bridge } = bridgeFor("popover");
    ipc.handle("size_popover", () => null);
    await act(async () => {
      startPage(bridge, english);
      await settle();
    });
    await act(async () => {
      ipc.emit("yut://popover-shown", true);
      await settle();
    });
    expect(ipc.calls.filter((call) => call.command === "yut")).toHaveLength(1);
    await act(async () => {
      await vi.dynamicImportSettled();
      await settle();
    });
    expect(document.querySelector(".popover")).not.toBeNull();
  });

  it("the popover shows a fault while it renders as its failure, logged, with a retry", async () => {
    document.body.innerHTML = '<div id="root"></div>';
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(document, "hasFocus").mockReturnValue(true);
    const { ipc, bridge } = bridgeFor("popover");
    ipc.handle("size_popover", () => null);
    // An agent without its list of surfaces, which the popover's rows are ordered by.
    const agents = [{ ...agent({ id: "codex" }), surfaces: null }];
    const data = overview({ agents: agents as never });
    ipc.handle("yut", () => ({
      code: 0,
      stdout: JSON.stringify({ ok: true, protocol: 11, data }),
      stderr: "",
    }));
    const logged = await startLogged(bridge);
    expect(logged).toContain("popover: render failed");
    const failure = document.querySelector(".popover.screen");
    expect(failure?.textContent).toContain("An unexpected error occurred.");
    expect(failure?.querySelector('button[aria-label="Retry"]')).not.toBeNull();
  });

  it("carries a navigation request from the popover to the main window's state", async () => {
    document.body.innerHTML = '<div id="root"></div>';
    const { ipc, bridge } = bridgeFor("main");
    let started: ReturnType<typeof startPage> | undefined;
    await act(async () => {
      started = startPage(bridge, english);
      await settle();
    });
    act(() => ipc.emit("yut://navigate", { view: "agent", agent: "codex" }));
    expect(started!.app.store.getSnapshot().selected).toBe("codex");
  });

  it("checks for updates in the main window only: ten seconds after start, then on focus or changes once due", async () => {
    vi.useFakeTimers({
      toFake: ["setTimeout", "setInterval", "clearTimeout", "clearInterval", "Date"],
    });
    try {
      document.body.innerHTML = '<div id="root"></div>';
      const main = bridgeFor("main");
      main.ipc.handle("updater.check", () => null);
      await act(async () => {
        startPage(main.bridge, english);
        await settle();
      });
      document.body.innerHTML = '<div id="root"></div>';
      const popover = bridgeFor("popover");
      await act(async () => {
        startPage(popover.bridge, english);
        await settle();
      });
      const checks = (ipc: FakeIpc) =>
        ipc.calls.filter((call) => call.command === "updater.check").length;

      window.dispatchEvent(new Event("focus"));
      expect(checks(main.ipc)).toBe(0);
      await act(async () => {
        vi.advanceTimersByTime(10_000);
        await settle();
      });
      expect(checks(main.ipc)).toBe(1);

      vi.setSystemTime(Date.now() + 59 * 60_000);
      window.dispatchEvent(new Event("focus"));
      await act(settle);
      expect(checks(main.ipc)).toBe(1);
      vi.setSystemTime(Date.now() + 2 * 60_000);
      await act(async () => {
        main.ipc.emit("yut://changed", null);
        await settle();
      });
      expect(checks(main.ipc)).toBe(2);
      expect(checks(popover.ipc)).toBe(0);
    } finally {
      vi.useRealTimers();
    }
  });
});
