import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Overview } from "../client/records";
import { YutError } from "../client/errors";
import { setLogSink } from "../messages/logger";
import { createApp } from "../state/app";
import { PageRoot } from "../main/PageRoot";
import { createBridge } from "../platform/bridge";
import { createFakeIpc } from "../platform/fakeIpc";
import { windowCache } from "../state/loader";
import { agent, fakeApi, overview, sessionList, settle, testPage } from "../state/testing";
import { PopoverApp } from "./PopoverApp";

const HOUR = 3_600_000;
const now = Date.now();

const shown: Overview = overview({
  agents: [
    agent({
      id: "claude-desktop",
      name: "Claude",
      surfaces: ["desktop"],
      appPath: "/Apps/Claude.app",
      cliVersion: null,
      connection: "connected",
    }),
    agent({ id: "claude-code", name: "Claude Code", connection: "connected" }),
    agent({ id: "codex", name: "Codex", connection: "broken-file" }),
    agent({ id: "copilot", name: "Copilot", connection: "available" }),
  ],
  recents: [
    { agent: "claude-code", dir: "/home/ann/shop", at: now - HOUR },
    { agent: "claude-code", dir: "/home/ann/notes", at: now - 2 * HOUR },
  ],
});

/** The popover's bridge over a scripted shell; `sent` lists a command's arguments in order. */
function popoverPage() {
  const ipc = createFakeIpc("popover");
  for (const command of ["show_main", "quit", "hide_popover", "size_popover"]) {
    ipc.handle(command, () => null);
  }
  const bridge = createBridge({ ipc, userAgent: "Windows" });
  return {
    page: { ...testPage(), bridge },
    sent: (command: string) =>
      ipc.calls.filter((call) => call.command === command).map((call) => call.args),
    show: (value: boolean) => ipc.emit("yut://popover-shown", value),
  };
}

async function mount() {
  const fake = fakeApi();
  const app = createApp(fake.api);
  void app.actions.refresh();
  const { page, sent, show } = popoverPage();
  render(
    <PageRoot page={page} app={app} openLink={vi.fn()}>
      <PopoverApp />
    </PageRoot>,
  );
  await act(async () => {
    fake.of("overview")[0]!.reply.resolve(shown);
    await settle();
  });
  return { app, fake, sent, show };
}

const row = (name: RegExp) => screen.getByRole("button", { name });

beforeEach(() => {
  windowCache.entries.clear();
  windowCache.pending.clear();
});
afterEach(() => {
  vi.restoreAllMocks();
  setLogSink(null);
});

describe("the popover", () => {
  it("lists what needs attention and one row per installed app, with the balance", async () => {
    await mount();
    const attention = screen.getByRole("list", { name: "Needs attention" });
    expect(within(attention).getByRole("button").textContent).toContain("Config issue");
    const apps = screen.getByRole("list", { name: "Apps" });
    expect(within(apps).getAllByRole("listitem")).toHaveLength(4);
    const codex = within(apps).getByRole("button", { name: /Codex/ });
    expect(codex).toBeDisabled();
    expect(codex.closest(".explained")).toHaveAttribute(
      "title",
      "Repair the config before opening.",
    );
    expect(screen.getByRole("link").textContent).toBe("Balance$10.00Top up");
  });

  it("hands a row to connect over to the main window's agent page", async () => {
    const { sent } = await mount();
    await userEvent.click(row(/Copilot/));
    expect(sent("show_main")).toEqual([{ navigation: { view: "agent", agent: "copilot" } }]);
  });

  it("opens the newest project in one click, showing Opening until it settles", async () => {
    const { fake } = await mount();
    await userEvent.click(row(/Claude Code/));
    expect(fake.of("open")[0]?.args).toEqual([
      "claude-code",
      { dir: "/home/ann/shop", surface: "cli" },
    ]);
    expect(row(/Claude Code/).textContent).toContain("Opening");
    await userEvent.click(row(/^Claude(?! Code)/));
    expect(fake.of("open")).toHaveLength(1);
    await act(async () => {
      fake.of("open")[0]!.reply.resolve({ launched: true });
      await settle();
      fake.of("overview")[1]!.reply.resolve(shown);
      await settle();
    });
    expect(row(/Claude Code/).textContent).toContain("shop");
  });

  it("ends a failed open as a banner under its list, which the next showing clears", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { fake, show } = await mount();
    await userEvent.click(row(/^Claude(?! Code)/));
    expect(fake.of("open")[0]?.args).toEqual(["claude-desktop", { surface: "app" }]);
    await act(async () => {
      fake
        .of("open")[0]!
        .reply.reject(new YutError("YUT_NOT_INSTALLED", "Claude is not installed."));
      await settle();
      fake.of("overview")[1]!.reply.resolve(shown);
      await settle();
    });
    expect(screen.getByRole("alert").textContent).toContain("Could not open Claude.");
    act(() => show(false));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("lists a project's session to continue, and Escape closes the list before hiding", async () => {
    const { fake, sent } = await mount();
    const toggle = screen.getByRole("button", { name: "Choose a project" });
    await userEvent.click(toggle);
    expect(toggle).toHaveAttribute("aria-expanded", "true");
    expect(screen.getByRole("status", { name: "" }).textContent).toContain("Loading sessions");
    const list = sessionList("claude-code", [
      { id: "s1", dir: "/home/ann/shop", title: "Fix rounding" },
    ]);
    await act(async () => {
      fake.of("sessions")[0]!.reply.resolve(list);
      await settle();
    });
    const projects = screen.getByRole("list", { name: "Recent projects for Claude Code" });
    const entries = within(projects).getAllByRole("listitem");
    expect(entries.map((entry) => entry.textContent)).toEqual([
      "shopFix rounding",
      "notes",
      "Choose another folder",
    ]);
    const [resume, fresh] = within(entries[0]!).getAllByRole("button");
    expect(fresh).toHaveAccessibleName("New session in shop");
    await userEvent.click(resume!);
    expect(fake.of("open")[0]?.args).toEqual([
      "claude-code",
      { dir: "/home/ann/shop", surface: "cli", session: "s1" },
    ]);

    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("list", { name: /Recent projects/ })).toBeNull();
    expect(toggle).toHaveFocus();
    expect(sent("hide_popover")).toEqual([]);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(sent("hide_popover")).toHaveLength(1);
  });

  it("moves the focus round with the arrows and ignores keys with modifiers", async () => {
    await mount();
    (document.activeElement as HTMLElement | null)?.blur();
    fireEvent.keyDown(window, { key: "ArrowUp" });
    expect(screen.getByRole("button", { name: "Quit YUT" })).toHaveFocus();
    fireEvent.keyDown(window, { key: "ArrowDown" });
    expect(screen.getByRole("link")).toHaveFocus();
    fireEvent.keyDown(window, { key: "End", ctrlKey: true });
    expect(screen.getByRole("link")).toHaveFocus();
  });

  it("sends its height once per change", async () => {
    const { sent } = await mount();
    const heights = sent("size_popover").map((args) => args?.height);
    expect(heights.length).toBeGreaterThan(0);
    expect(new Set(heights).size).toBe(heights.length);
  });

  it("performs the footer's buttons directly", async () => {
    const { sent } = await mount();
    await userEvent.click(screen.getByRole("button", { name: "Settings" }));
    await userEvent.click(screen.getByRole("button", { name: "Quit YUT" }));
    expect(sent("show_main")).toEqual([{ navigation: { view: "settings" } }]);
    expect(sent("quit")).toHaveLength(1);
  });
});
