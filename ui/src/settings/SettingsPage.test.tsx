import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { CliApi } from "../client/api";
import { YutError } from "../client/errors";
import type { Overview, Route } from "../client/records";
import { setLogSink } from "../messages/logger";
import { createApp } from "../state/app";
import type { SettingsSection } from "../state/appState";
import { PageRoot } from "../main/PageRoot";
import { createBridge } from "../platform/bridge";
import { createFakeIpc } from "../platform/fakeIpc";
import type { UpdaterAdapter } from "../platform/updater";
import {
  account,
  agent,
  deferred,
  overview,
  settle,
  testPage,
  type Deferred,
} from "../state/testing";
import { createUpdateController, type Clock } from "../state/update";
import { SettingsPage } from "./SettingsPage";
import { createSignOutStore } from "./signOut";

interface Call {
  method: string;
  args: unknown[];
  reply: Deferred<unknown>;
}

/** A client whose overview always answers with `shown`; every other call waits for the test. */
function scriptedApi(shown: () => Overview) {
  const calls: Call[] = [];
  const api = new Proxy({} as CliApi, {
    get:
      (_target, method) =>
      (...args: unknown[]) => {
        if (method === "overview") return Promise.resolve(shown());
        const reply = deferred<unknown>();
        calls.push({ method: String(method), args, reply });
        return reply.promise;
      },
  });
  const next = (method: string) => calls.filter((call) => call.method === method).at(-1)!;
  return { api, calls, next };
}

const stillClock: Clock = {
  now: () => 0,
  after: () => () => undefined,
  every: () => () => undefined,
};

/** A page over a scripted shell; `updater` stands in for the shell's updater. */
function page(updater?: UpdaterAdapter) {
  const ipc = createFakeIpc();
  ipc.handle("path.home_dir", () => "/home/me");
  const base = testPage();
  const bridge = createBridge({ ipc, userAgent: "Windows" });
  return {
    ipc,
    page: {
      ...base,
      bridge,
      updates: createUpdateController(updater ?? bridge.updater, stillClock),
    },
  };
}

const theme = { preference: () => "system" as const, set: vi.fn() };

async function mount(section: SettingsSection, shown: Overview, given = page()) {
  let current = shown;
  const scripted = scriptedApi(() => current);
  const app = createApp(scripted.api);
  await app.actions.refresh();
  render(
    <PageRoot page={given.page} app={app} openLink={vi.fn()}>
      <SettingsPage section={section} theme={theme} signOutRun={createSignOutStore()} />
    </PageRoot>,
  );
  await act(settle);
  return { ...scripted, app, ipc: given.ipc, setOverview: (next: Overview) => (current = next) };
}

const answer = async (call: Call, value: unknown, fails = false) => {
  await act(async () => {
    if (fails) call.reply.reject(value);
    else call.reply.resolve(value);
    await settle();
  });
};

let logged: string[];
beforeEach(() => {
  logged = [];
  setLogSink((what) => logged.push(what));
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});
afterEach(() => {
  setLogSink(null);
  vi.restoreAllMocks();
});

const routes: Route[] = [
  { id: "yut", name: "YutAI", source: "builtin", protocols: ["anthropic"], baseUrl: "https://gw" },
];

describe("the Routes section", () => {
  it("adds a route: the swapped fields are named, a failure keeps the form, and the key leaves with it", async () => {
    const user = userEvent.setup();
    const { next } = await mount("routes", overview({ account: null }));
    await answer(next("routes"), routes);
    expect(screen.getByRole("button", { name: "Sign in to YutAI" })).toBeInTheDocument();
    expect(screen.getByText(/No custom routes yet/)).toBeInTheDocument();

    await user.click(screen.getByRole("button", { name: "Add a route" }));
    const dialog = within(screen.getByRole("dialog"));
    expect(dialog.getByText("Enter a name for this route.")).toBeInTheDocument();
    await user.type(dialog.getByLabelText("Name"), " Mine ");
    await user.type(dialog.getByLabelText("API key"), "https://relay.example");
    await user.type(dialog.getByLabelText("API endpoint"), "sk-secret-123456");
    expect(dialog.getByText(/may be swapped/)).toBeInTheDocument();

    await user.clear(dialog.getByLabelText("API key"));
    await user.type(dialog.getByLabelText("API key"), "sk-secret-123456");
    await user.clear(dialog.getByLabelText("API endpoint"));
    await user.type(dialog.getByLabelText("API endpoint"), "https://relay.example");
    await user.click(dialog.getByLabelText("OpenAI compatible (OpenCode, Kilo and others)"));
    expect(dialog.getByText(/needs at least one model/)).toBeInTheDocument();
    expect(dialog.getByRole("button", { name: "Add route" })).toBeDisabled();
    await user.click(dialog.getByRole("button", { name: "Add model" }));
    await user.type(dialog.getByLabelText("Name of model 1"), "m1");

    await user.click(dialog.getByRole("button", { name: "Add route" }));
    const first = next("addRoute");
    expect(first.args).toEqual([
      {
        protocols: ["chat"],
        name: "Mine",
        url: "https://relay.example",
        models: [{ name: "m1", longContext: false }],
      },
      "sk-secret-123456",
    ]);
    await answer(first, new YutError("YUT_ROUTE_URL", "That address was refused"), true);
    expect(dialog.getByRole("alert")).toHaveTextContent("That address was refused");
    expect(dialog.getByLabelText("API key")).toHaveValue("sk-secret-123456");
    expect(logged).toContain("settings: could not add the route");

    await user.click(dialog.getByRole("button", { name: "Add route" }));
    await answer(next("addRoute"), null);
    await answer(next("routes"), [
      ...routes,
      {
        id: "r-mine",
        name: "Mine",
        source: "manual",
        protocols: ["chat"],
        baseUrl: "https://relay.example",
      },
    ]);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByText("Mine")).toBeInTheDocument();
    expect(document.body.innerHTML).not.toContain("sk-secret-123456");
  });

  it("fetches models and lists them in the order they are ticked; cancelling waits for the fetch", async () => {
    const user = userEvent.setup();
    const { next } = await mount("routes", overview());
    await answer(next("routes"), routes);
    await user.click(screen.getByRole("button", { name: "Add a route" }));
    const dialog = within(screen.getByRole("dialog"));
    await user.type(dialog.getByLabelText("API key"), "sk-secret-123456");
    await user.type(dialog.getByLabelText("API endpoint"), "https://relay.example");
    await user.click(dialog.getByRole("button", { name: "Fetch models" }));
    expect(next("fetchRouteModels").args).toEqual(["https://relay.example", "sk-secret-123456"]);
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    await answer(next("fetchRouteModels"), ["c", "a", "b"]);
    for (const name of ["c", "a", "b"]) await user.click(dialog.getByRole("checkbox", { name }));
    expect(
      [1, 2, 3].map(
        (index) => (dialog.getByLabelText(`Name of model ${index}`) as HTMLInputElement).value,
      ),
    ).toEqual(["c", "a", "b"]);
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("removes a route after confirming, and shows a failure as a warning toast without reloading", async () => {
    const user = userEvent.setup();
    const { next, calls, app } = await mount("routes", overview());
    const custom: Route = {
      id: "r-x",
      name: "X",
      source: "manual",
      protocols: ["anthropic"],
      baseUrl: "https://x",
    };
    await answer(next("routes"), [...routes, custom]);
    await user.click(screen.getByRole("button", { name: "Remove the route X" }));
    await user.click(
      within(screen.getByRole("dialog")).getByRole("button", { name: "Remove route" }),
    );
    expect(next("removeRoute").args).toEqual(["r-x"]);
    await answer(next("removeRoute"), new YutError("YUT_ROUTE_UNKNOWN", "No route r-x"), true);
    expect(app.store.getSnapshot().toasts.map((toast) => toast.tone)).toEqual(["warning"]);
    expect(calls.filter((call) => call.method === "routes")).toHaveLength(1);
  });
});

describe("the Account section", () => {
  const connected = overview({
    account: account({ keyName: "laptop" }),
    agents: [
      agent({ id: "claude", name: "Claude", connection: "connected", restartRequired: true }),
      agent({ id: "codex", name: "Codex", connection: "connected" }),
    ],
  });

  it("stops a clean-up at a failed disconnect before signing out, and the retry finishes it", async () => {
    const user = userEvent.setup();
    const { next, calls } = await mount("account", connected);
    await user.click(screen.getByRole("button", { name: "Disconnect and clean up" }));
    const dialog = () => within(screen.getByRole("dialog"));
    expect(dialog().getByText(/Quit and reopen Claude/)).toBeInTheDocument();
    await user.click(dialog().getByRole("button", { name: "Disconnect and clean up" }));

    expect(next("disconnect").args).toEqual(["codex"]);
    await answer(next("disconnect"), { notes: [] });
    expect(next("disconnect").args).toEqual(["claude"]);
    await answer(next("disconnect"), new YutError("YUT_BUSY", "Claude is busy"), true);
    expect(dialog().getByText("Some steps did not finish")).toBeInTheDocument();
    expect(
      screen
        .getAllByRole("listitem")
        .map((item) => item.querySelector(".visually-hidden")?.textContent),
    ).toEqual(["Done", "Failed", "Waiting"]);
    expect(calls.some((call) => call.method === "logout")).toBe(false);
    expect(logged).toContain('settings: sign-out stopped at "disconnect claude"');

    await user.click(dialog().getByRole("button", { name: "Retry" }));
    expect(next("disconnect").args).toEqual(["claude"]);
    await answer(next("disconnect"), { notes: [] });
    await answer(next("logout"), null);
    expect(dialog().getByText("Cleanup complete")).toBeInTheDocument();
    expect(calls.map((call) => call.method)).toEqual([
      "disconnect",
      "disconnect",
      "disconnect",
      "logout",
    ]);
  });

  it("offers sign-out only for a sign-in saved in a file, and nothing to clean up when there is nothing", async () => {
    await mount("account", overview({ account: account({ source: "env" }), agents: [] }));
    expect(screen.queryByRole("button", { name: "Sign out" })).toBeNull();
    expect(screen.getByText(/from the YUT_API_KEY environment variable/)).toBeInTheDocument();
  });

  it("signs out with a single step that closes the dialog", async () => {
    const user = userEvent.setup();
    const { next } = await mount("account", overview({ agents: [] }));
    await user.click(screen.getByRole("button", { name: "Sign out" }));
    await user.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Sign out" }));
    await answer(next("logout"), null);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("General and About", () => {
  it("applies a theme at once and hands a language to the reload", async () => {
    const given = page();
    const setPreference = vi.fn();
    given.page.language = { ...given.page.language, setPreference };
    await mount("general", overview(), given);
    fireEvent.change(screen.getByLabelText("Theme"), { target: { value: "dark" } });
    fireEvent.change(screen.getByLabelText("Language"), { target: { value: "zh" } });
    expect(theme.set).toHaveBeenCalledWith("dark");
    expect(setPreference).toHaveBeenCalledWith("zh");
  });

  it("shows the updater's refusal as a failed check with its message", async () => {
    const user = userEvent.setup();
    // The shell without its native updater refuses the updater's operations with a plain text.
    const given = page();
    given.ipc.handle("updater.check", () =>
      Promise.reject("the updater is not part of this build"),
    );
    await mount("about", overview({ version: "2.3.4" }), given);
    expect(screen.getByText("2.3.4")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Check for updates" }));
    await act(settle);
    expect(screen.getAllByText("Could not check for updates.")).not.toHaveLength(0);
    expect(screen.getByText("the updater is not part of this build")).toBeInTheDocument();
  });

  it("shows a failed reveal with its message until the next attempt", async () => {
    const user = userEvent.setup();
    const given = page();
    let refuse = true;
    given.ipc.handle("opener.reveal_item", () => {
      if (refuse) throw new Error("no file manager");
      return null;
    });
    await mount("about", overview(), given);
    await user.click(screen.getByRole("button", { name: /Show in/ }));
    expect(screen.getByText("no file manager")).toBeInTheDocument();
    expect(given.ipc.calls.at(-1)).toEqual({
      command: "opener.reveal_item",
      args: { path: "/home/me\\.yut\\app\\yut.exe" },
    });
    refuse = false;
    await user.click(screen.getByRole("button", { name: /Show in/ }));
    expect(screen.queryByText("no file manager")).toBeNull();
  });
});
