import { createBridge, type Bridge } from "./bridge";
import { dragsWindow } from "./dragRegion";
import { createFakeIpc, type FakeIpc } from "./fakeIpc";

const linuxView = "Mozilla/5.0 (X11; Linux x86_64) QtWebEngine/6.4.2 Chrome/102.0.5005.177";
const windowsView = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/120.0.0.0 Edg/120.0.0.0";

function setup(label = "main", userAgent = linuxView): { ipc: FakeIpc; bridge: Bridge } {
  const ipc = createFakeIpc(label);
  return { ipc, bridge: createBridge({ ipc, userAgent, language: () => "zh" }) };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("bridge", () => {
  it("knows its window, platform and program path", async () => {
    const { ipc, bridge } = setup("popover");
    expect(bridge).toMatchObject({
      windowLabel: "popover",
      platform: "windows",
      shortcutModifier: "ctrl",
      programPathShown: "~/.yut/app/yut",
    });
    ipc.handle("path.home_dir", () => "/home/ana/");
    await expect(bridge.programPath()).resolves.toBe("/home/ana/.yut/app/yut");

    const onWindows = setup("main", windowsView);
    onWindows.ipc.handle("path.home_dir", () => "C:\\Users\\ana\\");
    expect(onWindows.bridge.programPathShown).toBe("~\\.yut\\app\\yut.exe");
    await expect(onWindows.bridge.programPath()).resolves.toBe(
      "C:\\Users\\ana\\.yut\\app\\yut.exe",
    );

    bridge.markPlatform();
    expect(document.documentElement.getAttribute("data-platform")).toBe("windows");
  });

  it("runs the window's client with the messages' language", async () => {
    const { ipc, bridge } = setup();
    ipc.handle("yut", () => ({
      code: 0,
      stdout: '{"ok":true,"protocol":11,"data":[]}',
      stderr: "",
    }));
    await expect(bridge.api.routes()).resolves.toEqual([]);
    expect(ipc.calls[0]?.args).toMatchObject({ args: ["route", "--json"], lang: "zh" });
  });

  it.each<
    [string, (bridge: Bridge) => Promise<unknown>, string, Record<string, unknown> | undefined]
  >([
    [
      "watch paths",
      (b) => b.watchPaths(["/a/settings.json"]),
      "watch_paths",
      { paths: ["/a/settings.json"] },
    ],
    [
      "show main",
      (b) => b.showMain({ view: "agent", agent: "codex" }),
      "show_main",
      { navigation: { view: "agent", agent: "codex" } },
    ],
    ["show main plainly", (b) => b.showMain(null), "show_main", { navigation: null }],
    ["hide popover", (b) => b.hidePopover(), "hide_popover", undefined],
    ["size popover", (b) => b.sizePopover(388), "size_popover", { height: 388 }],
    [
      "log",
      (b) => b.log("overview: load failed", [{ name: "ShellError" }]),
      "log_event",
      { what: "overview: load failed", detail: [{ name: "ShellError" }] },
    ],
    ["quit", (b) => b.quit(), "quit", undefined],
    [
      "reveal",
      (b) => b.reveal("/home/ana/.codex/config.toml"),
      "opener.reveal_item",
      { path: "/home/ana/.codex/config.toml" },
    ],
    ["relaunch", (b) => b.updater.relaunch(), "process.relaunch", undefined],
    ["start dragging", (b) => b.startDragging(), "window.start_dragging", undefined],
    ["toggle maximise", (b) => b.toggleMaximize(), "window.toggle_maximize", undefined],
  ])("%s invokes its command", async (_name, run, command, args) => {
    const { ipc, bridge } = setup();
    ipc.handle(command, () => null);
    await run(bridge);
    expect(ipc.calls).toEqual([{ command, args }]);
  });

  it("passes a command's failure to the caller", async () => {
    const { ipc, bridge } = setup();
    ipc.handle("watch_paths", () => {
      throw "watching is not running";
    });
    await expect(bridge.watchPaths([])).rejects.toBe("watching is not running");
  });

  it.each([
    "http://console.test",
    "mailto:ana@test",
    "not an address",
    "",
    "/wallet",
    "file:///etc/passwd",
  ])("refuses to open %j before asking the shell", async (url) => {
    const { ipc, bridge } = setup();
    ipc.handle("opener.open_url", () => null);
    await expect(bridge.openUrl(url)).rejects.toThrow(
      `refusing to open a non-https address: ${url}`,
    );
    expect(ipc.calls).toEqual([]);
  });

  it("opens an https address in the browser", async () => {
    const { ipc, bridge } = setup();
    ipc.handle("opener.open_url", () => null);
    await bridge.openUrl("https://console.test/wallet");
    expect(ipc.calls).toEqual([
      { command: "opener.open_url", args: { url: "https://console.test/wallet" } },
    ]);
  });

  it.each([
    ["https://console.example", undefined, "https://console.example"],
    ["https://console.example/", "wallet", "https://console.example/wallet"],
    ["https://example.com/console", "keys", "https://example.com/console/keys"],
  ] as const)("builds the console's pages on the shell's address %s", (address, page, url) => {
    const { ipc } = setup();
    const bridge = createBridge({ ipc: { ...ipc, consoleUrl: address }, userAgent: linuxView });
    expect(bridge.consoleUrl(page)).toBe(url);
  });

  it.each([
    ["/home/ana/project", "/home/ana/project"],
    [null, null],
    ["", null],
    [["/a", "/b"], null],
  ])("a folder dialog answering %j gives %j", async (answer, folder) => {
    const { ipc, bridge } = setup();
    ipc.handle("dialog.open", () => answer);
    await expect(bridge.pickFolder()).resolves.toBe(folder);
    expect(ipc.calls[0]?.args).toEqual({ directory: true, multiple: false });
  });

  it("reads the remembered overview, giving null for nothing usable", async () => {
    const { ipc, bridge } = setup();
    ipc.handle("remembered_overview", () => '{"ok":true,"protocol":11,"data":{"agents":[]}}\n');
    await expect(bridge.rememberedOverview()).resolves.toEqual({ agents: [] });
    expect(ipc.calls[0]).toEqual({ command: "remembered_overview", args: undefined });
    for (const text of [
      null,
      "",
      "{}",
      '{"ok":false,"protocol":11,"error":{"code":"C","message":"m"}}',
    ]) {
      ipc.handle("remembered_overview", () => text);
      await expect(bridge.rememberedOverview()).resolves.toBeNull();
    }
  });

  it("subscribes for every window or this window only", async () => {
    const { ipc, bridge } = setup("popover");
    const seen: unknown[] = [];
    const failed = vi.fn();
    bridge.onChanged(() => seen.push("changed"), failed);
    bridge.onNavigate((request) => seen.push(request), failed);
    bridge.onPopoverShown((shown) => seen.push(shown), failed);
    await settle();
    expect(ipc.listeners.map(({ event, target }) => [event, target])).toEqual([
      ["yut://changed", "any"],
      ["yut://navigate", "popover"],
      ["yut://popover-shown", "popover"],
    ]);
    ipc.emit("yut://changed", { paths: 3 });
    ipc.emit("yut://navigate", { view: "login" });
    for (const payload of [true, "true", 1, null, { shown: true }, false]) {
      ipc.emit("yut://popover-shown", payload);
    }
    expect(seen).toEqual(["changed", { view: "login" }, true, false, false, false, false, false]);
    expect(failed).not.toHaveBeenCalled();
  });

  it("hands a refused subscription to the subscriber's failure, once, and ending it is harmless", async () => {
    const { ipc } = setup();
    const refusal = new Error("not allowed");
    const bridge = createBridge({
      ipc: { ...ipc, listen: () => Promise.reject(refusal) },
      userAgent: linuxView,
    });
    const failed = vi.fn();
    const end = bridge.onChanged(() => undefined, failed);
    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    try {
      await settle();
      end();
      end();
      await settle();
    } finally {
      process.off("unhandledRejection", unhandled);
    }
    expect(failed.mock.calls).toEqual([[refusal]]);
    expect(unhandled).not.toHaveBeenCalled();
  });

  it("ends a subscription asked to end before it stood, and hears nothing after", async () => {
    const { ipc, bridge } = setup();
    ipc.holdListens();
    const heard: unknown[] = [];
    const fail = (error: unknown) => heard.push(error);
    const end = bridge.subscribe("yut://changed", "any", (payload) => heard.push(payload), fail);
    end();
    ipc.releaseListens();
    await settle();
    ipc.emit("yut://changed", 1);
    expect(ipc.listeners).toEqual([]);
    expect(heard).toEqual([]);

    const stop = bridge.subscribe("yut://changed", "any", (payload) => heard.push(payload), fail);
    await settle();
    ipc.emit("yut://changed", 2);
    stop();
    ipc.emit("yut://changed", 3);
    await settle();
    expect(heard).toEqual([2]);
    expect(ipc.listeners).toEqual([]);
  });
});

describe("updater", () => {
  it.each([
    [null, null],
    [
      { id: 4, version: "0.5.0", notes: "  ## English\nFixes\n " },
      { version: "0.5.0", notes: "## English\nFixes" },
    ],
    [
      { id: 4, version: "0.5.0", notes: " \n " },
      { version: "0.5.0", notes: null },
    ],
    [
      { id: 4, version: "0.5.0" },
      { version: "0.5.0", notes: null },
    ],
  ])("a check answering %j gives %j", async (answer, found) => {
    const { ipc, bridge } = setup();
    ipc.handle("updater.check", () => answer);
    const update = await bridge.updater.check();
    expect(update === null ? null : { version: update.version, notes: update.notes }).toEqual(
      found,
    );
    expect(ipc.calls).toEqual([{ command: "updater.check", args: { timeoutMs: 30_000 } }]);
  });

  it("refuses an answer that is not an update, and passes a failed check on", async () => {
    const { ipc, bridge } = setup();
    ipc.handle("updater.check", () => ({ id: 1 }));
    await expect(bridge.updater.check()).rejects.toThrow("not an update");
    ipc.handle("updater.check", () => {
      throw "signature does not verify";
    });
    await expect(bridge.updater.check()).rejects.toBe("signature does not verify");
  });

  it("installs the update, reporting its own download events", async () => {
    const { ipc, bridge } = setup();
    ipc.handle("updater.check", () => ({ id: "u7", version: "0.5.0" }));
    ipc.handle("updater.install", () => {
      for (const payload of [
        { id: "u7", event: "Started", contentLength: 2048 },
        { id: "u6", event: "Progress", chunkLength: 1 },
        { id: "u7", event: "Progress", chunkLength: 1024 },
        { id: "u7", event: "Progress" },
        { id: "u7", event: "Started" },
        { id: "u7", event: "Finished" },
      ]) {
        ipc.emit("yut://update-progress", payload);
      }
      return null;
    });
    const update = await bridge.updater.check();
    const events: unknown[] = [];
    await update?.install((event) => events.push(event));
    expect(ipc.calls[1]).toEqual({ command: "updater.install", args: { id: "u7" } });
    expect(events).toEqual([
      { event: "Started", contentLength: 2048 },
      { event: "Progress", chunkLength: 1024 },
      { event: "Started" },
      { event: "Finished" },
    ]);
    expect(ipc.listeners).toEqual([]);
  });
});

describe("drag regions", () => {
  beforeAll(() => {
    document.body.innerHTML = `
      <div data-yut-drag-region id="titlebar"><span id="title-text">YUT</span></div>
      <header data-yut-drag-region="deep" id="header">
        <h1 id="heading">Codex</h1>
        <button id="button"><svg id="icon"></svg></button>
        <div data-yut-drag-region="false" id="menu"><span id="menu-item">More</span></div>
      </header>
      <main id="content"><p id="text">Body</p></main>`;
  });
  const byId = (id: string) => document.getElementById(id) as Element;

  it.each([
    ["titlebar", true],
    ["title-text", false],
    ["header", true],
    ["heading", true],
    ["button", false],
    ["icon", false],
    ["menu", false],
    ["menu-item", false],
    ["content", false],
    ["text", false],
  ])("a press on #%s moves the window: %s", (id, drags) => {
    expect(dragsWindow(byId(id))).toBe(drags);
  });

  it("starts dragging on a press and maximises on a double press", async () => {
    const { ipc, bridge } = setup();
    ipc.handle("window.start_dragging", () => null);
    ipc.handle("window.toggle_maximize", () => {
      throw "not allowed";
    });
    const errors: unknown[] = [];
    const stop = bridge.enableDragRegions((error) => errors.push(error));
    const press = (id: string, init: MouseEventInit) =>
      byId(id).dispatchEvent(
        new MouseEvent("mousedown", { bubbles: true, cancelable: true, ...init }),
      );
    press("heading", { button: 0, detail: 1 });
    press("heading", { button: 0, detail: 2 });
    press("heading", { button: 2, detail: 1 });
    press("text", { button: 0, detail: 1 });
    await settle();
    stop();
    press("heading", { button: 0, detail: 1 });
    expect(ipc.calls.map((call) => call.command)).toEqual([
      "window.start_dragging",
      "window.toggle_maximize",
    ]);
    expect(errors).toEqual(["not allowed"]);
  });
});
