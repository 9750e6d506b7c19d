import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Overview } from "../client/records";
import { ShellError } from "../client/errors";
import { createSignOutStore } from "../settings/signOut";
import { createApp, type App } from "../state/app";
import { windowCache } from "../state/loader";
import { account, agent, captureLogs, fakeApi, overview, settle, testPage } from "../state/testing";
import { createUpdateController } from "../state/update";
import { MainApp } from "./MainApp";
import { PageRoot } from "./PageRoot";

function setWidth(width: number) {
  Object.defineProperty(window, "innerWidth", { value: width, configurable: true, writable: true });
}

async function mount(shown?: Overview, page = testPage()) {
  const fake = fakeApi();
  const app: App = createApp(fake.api);
  void app.actions.refresh();
  render(
    <PageRoot page={page} app={app} openLink={() => undefined}>
      <MainApp signOutRun={createSignOutStore()} />
    </PageRoot>,
  );
  if (shown !== undefined) {
    await act(async () => {
      fake.of("overview")[0]!.reply.resolve(shown);
      await settle();
    });
  }
  return { app, fake };
}

const agents = [
  agent({
    id: "claude-desktop",
    name: "Claude Desktop",
    surfaces: ["desktop"],
    connection: "connected",
  }),
  agent({ id: "codex", name: "Codex", connection: "overridden" }),
  agent({ id: "grok", name: "Grok", connection: "absent", installed: false }),
];

const logs = captureLogs();

beforeEach(() => {
  setWidth(1040);
  localStorage.clear();
  windowCache.entries.clear();
});

describe("MainApp screens", () => {
  it("loading shows a title-bar strip and the status text", async () => {
    await mount();
    expect(screen.getByText("Loading status")).toHaveAttribute("role", "status");
    expect(document.querySelector(".titlebar")).toHaveAttribute("data-yut-drag-region", "");
  });

  it("a failed load shows the error and retries", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { fake } = await mount();
    await act(async () => {
      fake
        .of("overview")[0]!
        .reply.reject(new ShellError({ kind: "spawn", detail: "no such file" }));
      await settle();
    });
    expect(screen.getByRole("alert")).toHaveTextContent("Could not start the yut command line.");
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(fake.of("overview")).toHaveLength(2);
  });

  it("shows the empty state when nothing can be connected", async () => {
    await mount(
      overview({ agents: [agent({ id: "grok", connection: "absent", installed: false })] }),
    );
    expect(screen.getByText("No apps to connect yet")).toBeInTheDocument();
  });
});

describe("the agent rail", () => {
  it("groups the agents, marks the page agent and selects on click", async () => {
    const { app } = await mount(overview({ agents }));
    const rail = screen.getByRole("navigation", { name: "Apps" });
    const installed = within(rail).getByRole("group", { name: "Installed 2" });
    const missing = within(rail).getByRole("group", { name: "Not installed 1" });
    expect(within(missing).getByRole("button", { name: "Grok" })).toHaveClass("nav-row--dimmed");
    expect(within(installed).getByRole("button", { name: "Claude Desktop" })).toHaveAttribute(
      "aria-current",
      "page",
    );
    const codex = within(installed).getByRole("button", { name: /^Codex/ });
    expect(within(codex).getByRole("img", { name: "Config changed" })).toBeInTheDocument();
    fireEvent.click(codex);
    expect(app.store.getSnapshot().selected).toBe("codex");
  });

  it("counts the cached diagnostics that did not pass, and nothing without a report", async () => {
    await mount(overview({ agents }));
    expect(screen.getByRole("button", { name: "Diagnostics" })).toBeInTheDocument();
    cleanupAndCache();
    await mount(overview({ agents }));
    const doctor = screen.getByRole("button", { name: "Diagnostics 3" });
    expect(doctor).toHaveAttribute("title", "3 checks did not pass last time");
  });

  it("shows the whole balance on the usage row and opens the views", async () => {
    const { app } = await mount(overview({ agents, account: account({ balance: 12.99 }) }));
    const usage = screen.getByRole("button", { name: "Usage Balance $12" });
    fireEvent.click(usage);
    expect(app.store.getSnapshot().view).toBe("usage");
    expect(usage).toHaveAttribute("aria-current", "page");
    fireEvent.click(screen.getByRole("button", { name: "Settings" }));
    expect(app.store.getSnapshot().settings).toBe("general");
  });
});

function cleanupAndCache() {
  document.body.innerHTML = "";
  const check = (status: string) => ({ id: status, group: "tools", status, message: "" });
  windowCache.entries.set("doctor", {
    value: { version: "1", gateway: "g", checks: [check("warn"), check("fail"), check("fail")] },
    at: Date.now(),
  });
}

describe("the account banner", () => {
  it("is absent for a signed-out user whose agents all use custom routes", async () => {
    await mount(
      overview({
        account: null,
        agents: [agent({ id: "codex", connection: "connected", routeId: "r1" })],
      }),
    );
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("asks a signed-out user of the gateway to sign in", async () => {
    const { app } = await mount(
      overview({ account: null, agents: [agent({ id: "codex", connection: "connected" })] }),
    );
    const banner = screen.getByRole("alert");
    expect(banner).toHaveTextContent("You are not signed in to YutAI.");
    expect(banner.closest(".main__banner")).toHaveAttribute("data-yut-drag-region", "deep");
    fireEvent.click(within(banner).getByRole("button", { name: "Sign in" }));
    expect(app.store.getSnapshot().view).toBe("login");
  });

  it.each([
    [{ balance: 0.5 }, "Only $0.50 left in your balance.", "link", "Top up"],
    [{ daysLeft: -2 }, "Your API key expires in 0 days.", "button", "Sign in again"],
    [{ check: "unverified" }, "Account details are unavailable right now.", "button", "Retry"],
  ] as const)("%o", async (fields, title, role, action) => {
    await mount(overview({ agents, account: account(fields) }));
    const banner = screen.getByText(title).closest(".banner") as HTMLElement;
    expect(banner).toHaveAttribute("role", "status");
    expect(within(banner).getByRole(role, { name: action })).toBeInTheDocument();
  });
});

describe("layout and keys", () => {
  it("Ctrl+\\ toggles the rail and remembers the choice while wide", async () => {
    await mount(overview({ agents }));
    expect(localStorage.getItem("yut.rail")).toBe("expanded");
    fireEvent.keyDown(window, { key: "\\", ctrlKey: true });
    expect(screen.getByRole("navigation")).toHaveClass("rail--collapsed");
    expect(localStorage.getItem("yut.rail")).toBe("collapsed");
    fireEvent.keyDown(window, { key: "\\", ctrlKey: true, shiftKey: true });
    expect(screen.getByRole("navigation")).toHaveClass("rail--collapsed");
  });

  it("a 900-pixel window starts collapsed; expanding is not remembered; widening restores", async () => {
    setWidth(900);
    await mount(overview({ agents }));
    const rail = screen.getByRole("navigation");
    expect(rail).toHaveClass("rail--collapsed");
    fireEvent.click(within(rail).getByRole("button", { name: /Expand the sidebar/ }));
    expect(rail).not.toHaveClass("rail--collapsed");
    expect(localStorage.getItem("yut.rail")).toBe("expanded");
    fireEvent.click(within(rail).getByRole("button", { name: /Collapse the sidebar/ }));
    expect(localStorage.getItem("yut.rail")).toBe("expanded");
    act(() => {
      setWidth(1100);
      window.dispatchEvent(new Event("resize"));
    });
    expect(screen.getByRole("navigation")).not.toHaveClass("rail--collapsed");
  });

  it("Escape closes the settings, unless a dialog is open", async () => {
    const { app } = await mount(overview({ agents }));
    act(() => app.actions.openSettings("about"));
    const dialog = document.createElement("div");
    dialog.setAttribute("role", "dialog");
    document.body.append(dialog);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(app.store.getSnapshot().settings).toBe("about");
    dialog.remove();
    const event = fireEvent.keyDown(window, { key: "Escape" });
    expect(event).toBe(false);
    expect(app.store.getSnapshot().settings).toBeNull();
  });

  it("every control of the ready window is reachable with Tab", async () => {
    const user = userEvent.setup();
    await mount(overview({ agents, account: null }));
    const controls = Array.from(document.querySelectorAll<HTMLElement>("button, a[href]"));
    const reached = new Set<Element>();
    for (let i = 0; i < controls.length + 1; i += 1) {
      await user.tab();
      if (document.activeElement) reached.add(document.activeElement);
    }
    expect(controls.filter((control) => !reached.has(control))).toEqual([]);
  });
});

describe("the settings", () => {
  it("take the rail's place with their own, which leads back, and both rails show a found update", async () => {
    const page = testPage();
    const update = { version: "0.5.0", notes: null, install: () => Promise.resolve() };
    page.updates = createUpdateController({
      check: () => Promise.resolve(update),
      relaunch: () => Promise.resolve(),
    });
    const { app } = await mount(overview({ agents }), page);
    expect(screen.getByRole("button", { name: "Settings" })).toBeInTheDocument();
    await act(() => page.updates.check(true));
    expect(screen.getByRole("button", { name: "Settings Update available" })).toBeInTheDocument();

    fireEvent.click(screen.getByRole("button", { name: "Settings Update available" }));
    await screen.findByRole("button", { name: "Back" });
    const rail = screen.getByRole("navigation", { name: "Settings" });
    expect(rail).toHaveClass("rail--settings");
    expect(within(rail).getByRole("button", { name: "General" })).toHaveAttribute(
      "aria-current",
      "page",
    );
    expect(
      within(rail).getByRole("button", { name: "About Update available" }),
    ).toBeInTheDocument();
    expect(await screen.findByRole("heading", { level: 1, name: "General" })).toBeInTheDocument();
    fireEvent.click(within(rail).getByRole("button", { name: "About Update available" }));
    expect(await screen.findByText("Version 0.5.0 is available.")).toBeInTheDocument();
    // The way back stands in a list of its own, apart from the sections.
    const back = within(rail).getByRole("button", { name: "Back" });
    expect(within(back.closest("ul")!).getAllByRole("listitem")).toHaveLength(1);
    fireEvent.click(back);
    expect(app.store.getSnapshot().settings).toBeNull();
    expect(screen.getByRole("navigation", { name: "Apps" })).toBeInTheDocument();
  });
});

describe("the settings without an overview", () => {
  const failure = new ShellError({ kind: "spawn", detail: "no such file" });

  it.each([
    ["loading", false],
    ["failed", true],
  ] as const)("open while the overview is %s", async (_status, fails) => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { app, fake } = await mount();
    if (fails) {
      await act(async () => {
        fake.of("overview")[0]!.reply.reject(failure);
        await settle();
      });
    }
    act(() => app.actions.openSettings());
    const rail = await screen.findByRole("navigation", { name: "Settings" });
    expect(await screen.findByRole("combobox", { name: "Language" })).toBeInTheDocument();

    fireEvent.click(within(rail).getByRole("button", { name: "About" }));
    const cli = (await screen.findByText("yut command line")).closest(".list-row") as HTMLElement;
    expect(within(cli).getByText("—")).toBeInTheDocument();

    fireEvent.click(within(rail).getByRole("button", { name: "Routes" }));
    await act(async () => {
      fake
        .of("routes")[0]!
        .reply.resolve([
          { id: "yut", name: "YutAI", source: "builtin", protocols: ["anthropic"], baseUrl: "" },
        ]);
      await settle();
    });
    expect(screen.getByText("Built-in route, used by default once you sign in")).toBeVisible();
    expect(screen.queryByRole("button", { name: "Sign in to YutAI" })).toBeNull();
    expect(screen.queryAllByRole("alert")).toHaveLength(fails ? 1 : 0);

    // Closing the settings leads back to the screen the overview's state gives.
    fireEvent.click(within(rail).getByRole("button", { name: "Back" }));
    expect(screen.queryByRole("navigation", { name: "Settings" })).toBeNull();
    expect(document.querySelector(".screen")).toHaveTextContent(
      fails ? "Could not start the yut command line." : "Loading status",
    );

    act(() => app.actions.openSettings("account"));
    if (fails) {
      const banner = await screen.findByRole("alert");
      expect(banner).toHaveTextContent("Could not start the yut command line.");
      fireEvent.click(within(banner).getByRole("button", { name: "Retry" }));
      expect(fake.of("overview")).toHaveLength(2);
    }
    // Loading, the section says so in a row of its own.
    expect(await screen.findByText("Loading status")).toHaveClass("list-row__note");
  });
});

describe("a sign-out run", () => {
  const answer = async (method: "overview" | "disconnect" | "logout", value: unknown) => {
    await act(async () => {
      const call = fake.of(method).at(-1)!;
      if (value instanceof Error) call.reply.reject(value);
      else call.reply.resolve(value);
      await settle();
    });
  };
  let fake: Awaited<ReturnType<typeof mount>>["fake"];
  const connected = overview({
    agents: [agent({ id: "codex", name: "Codex", connection: "connected" })],
    account: account(),
  });

  it("outlives the settings: its failure is there to retry when they open again", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(console, "info").mockImplementation(() => undefined);
    const mounted = await mount(connected);
    const { app } = mounted;
    fake = mounted.fake;
    act(() => app.actions.openSettings("account"));
    fireEvent.click(await screen.findByRole("button", { name: "Disconnect and clean up" }));
    // A confirmation not yet given does not outlive the settings.
    act(() => app.actions.closeSettings());
    act(() => app.actions.openSettings("account"));
    expect(await screen.findByRole("heading", { name: "Account" })).toBeInTheDocument();
    expect(screen.queryByRole("dialog")).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Disconnect and clean up" }));
    const confirm = within(screen.getByRole("dialog"));
    fireEvent.click(confirm.getByRole("button", { name: "Disconnect and clean up" }));
    expect(screen.getByRole("dialog", { name: "Working" })).toBeInTheDocument();

    // A hand-over to an agent closes the settings while the run goes on.
    act(() => app.actions.select("codex"));
    expect(screen.queryByRole("dialog")).toBeNull();
    await answer("disconnect", {});
    await answer("overview", connected);
    await answer("logout", new Error("the sign-in file is locked"));
    await answer("overview", connected);

    act(() => app.actions.openSettings());
    const failed = await screen.findByRole("dialog", { name: "Some steps did not finish" });
    fireEvent.click(within(failed).getByRole("button", { name: "Retry" }));
    expect(fake.of("logout")).toHaveLength(2);
    expect(fake.of("disconnect")).toHaveLength(1);
    await answer("logout", {});
    await answer("overview", overview({ agents: connected.agents, account: null }));
    const done = screen.getByRole("dialog", { name: "Cleanup complete" });
    fireEvent.click(within(done).getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("a view that fails to render", () => {
  // A record the page cannot draw: its list of installs is missing.
  const broken = agent({ id: "opencode", name: "OpenCode", installs: null as never });

  it("shows its failure with a retry in its place, and the rail still switches agents", async () => {
    const { app } = await mount(overview({ agents: [...agents, broken] }));
    const rail = screen.getByRole("navigation", { name: "Apps" });
    fireEvent.click(within(rail).getByRole("button", { name: "OpenCode" }));
    expect(screen.getByRole("alert")).toHaveTextContent("An unexpected error occurred.");
    expect(logs.logged).toEqual(["agent: render failed"]);

    // Retry mounts the page again, which fails again while the record stays as it is.
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(screen.getByRole("alert")).toBeInTheDocument();
    expect(logs.logged).toEqual(["agent: render failed", "agent: render failed"]);

    fireEvent.click(within(rail).getByRole("button", { name: /^Claude Desktop/ }));
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "Claude Desktop" })).toBeInTheDocument();
    expect(app.store.getSnapshot().selected).toBe("claude-desktop");
  });

  it("shows the view again once a retry draws", async () => {
    const { app, fake } = await mount(overview({ agents: [broken] }));
    expect(screen.getByRole("alert")).toBeInTheDocument();
    // The next overview carries the record whole; the failure stays until the retry.
    const refreshed = app.actions.refresh();
    await act(async () => {
      fake.of("overview")[1]!.reply.resolve(overview({ agents: [{ ...broken, installs: [] }] }));
      await refreshed;
    });
    expect(screen.getByRole("alert")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "OpenCode" })).toBeInTheDocument();
  });
});

describe("toasts", () => {
  it("are shown beside every screen and dismissed through the state", async () => {
    const { app } = await mount();
    act(() => app.actions.toast({ tone: "success", message: "Done", lasting: true }));
    const toast = screen.getByText("Done").closest(".toast")!;
    fireEvent.click(within(toast as HTMLElement).getByRole("button", { name: "Close" }));
    expect(app.store.getSnapshot().toasts).toEqual([]);
  });
});
