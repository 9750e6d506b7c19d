import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Agent, Overview } from "../client/records";
import { PageRoot } from "../main/PageRoot";
import { createApp } from "../state/app";
import { windowCache } from "../state/loader";
import {
  agent,
  agentConfig,
  captureLogs,
  fakeApi,
  overview,
  sessionList,
  settle,
  testPage,
} from "../state/testing";
import { AgentPage } from "./AgentPage";
import { ModelPicker } from "./ModelPicker";

const codex = agent({
  id: "codex",
  name: "Codex",
  connection: "available",
  appPath: "/Apps/Codex.app",
  installs: [{ surface: "cli", installed: true, way: "command", removal: "command" }],
});

async function mount(shown: Agent, fields: Partial<Overview> = {}) {
  const fake = fakeApi();
  const app = createApp(fake.api);
  const refreshed = app.actions.refresh();
  fake.of("overview")[0]?.reply.resolve(overview({ agents: [shown], ...fields }));
  await refreshed;
  const platform = { pickFolder: vi.fn(async () => null), reveal: vi.fn(async () => undefined) };
  render(
    <PageRoot page={testPage()} app={app} openLink={vi.fn()}>
      <AgentPage agent={shown} log={undefined} record={vi.fn()} platform={platform} />
    </PageRoot>,
  );
  return { fake, app };
}

const logs = captureLogs();
beforeEach(() => {
  windowCache.entries.clear();
  windowCache.pending.clear();
});

describe("agent page", () => {
  it("asks a signed-out user to sign in before connecting, and hands over to the sign-in view", async () => {
    const { fake, app } = await mount(codex, { account: null });
    await userEvent.click(screen.getByRole("button", { name: "Connect Codex to YutAI" }));
    expect(fake.of("connect")).toHaveLength(0);
    expect(screen.getByRole("dialog", { name: "Sign in to YutAI" })).toBeInTheDocument();
    await userEvent.click(screen.getAllByRole("button", { name: "Sign in to YutAI" }).at(-1)!);
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    expect(app.store.getSnapshot().view).toBe("login");
  });

  it("installs at once even when signed out", async () => {
    const absent = agent({ id: "qwen", name: "Qwen Code", connection: "absent", installed: false });
    const { fake } = await mount(absent, { account: null });
    await userEvent.click(screen.getByRole("button", { name: "Install" }));
    await act(settle);
    expect(fake.of("install")).toHaveLength(1);
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
  });

  it("runs one connect for two quick clicks and blocks the other actions while it runs", async () => {
    const { fake } = await mount(codex);
    const connect = screen.getAllByRole("button", { name: /Connect to YutAI/ })[0]!;
    await userEvent.click(connect);
    await userEvent.click(connect);
    await act(settle);
    expect(fake.of("connect")).toHaveLength(1);
    expect(screen.getAllByText("Connecting").length).toBeGreaterThan(0);
    const open = screen.getByRole("button", { name: /Open app/ });
    expect(open).toBeDisabled();
  });

  it("reads Opening on the header while the app opens", async () => {
    const { fake } = await mount(agent({ ...codex, connection: "connected" }));
    await userEvent.click(screen.getByRole("button", { name: /Open app/ }));
    const opening = screen.getByRole("button", { name: /Opening/ });
    expect(opening).toBeDisabled();
    await act(async () => {
      fake.of("open")[0]!.reply.resolve(null);
      await settle();
      fake
        .of("overview")
        .at(-1)!
        .reply.resolve(overview({ agents: [codex] }));
      await settle();
    });
    expect(screen.getByRole("button", { name: /Open app/ })).toBeEnabled();
  });
});

describe("values a newer or older program reports", () => {
  // A configuration item's state, a preference's moment and a session's blocked reason that the
  // message tables do not know.
  const config = agentConfig({
    items: [
      {
        key: "model_provider",
        value: "yut",
        current: null,
        group: "gateway",
        purpose: { text: "Sends requests through YutAI" },
        state: "stale" as "edited",
      },
    ],
    fields: [
      {
        key: "approval",
        label: "Approval",
        description: "When to ask",
        applies: "on-reboot" as "restart",
        value: "ask",
        resolved: null,
        editable: true,
        reason: null,
        options: [
          { value: "ask", label: "Ask", supported: true, reason: null, note: null, risk: "low" },
        ],
      },
    ],
  });

  it("show as their keys, and the page goes on", async () => {
    const shown = agent({
      ...codex,
      connection: "connected",
      configFile: "/home/ann/.codex/config.toml",
    });
    const { fake } = await mount(shown);
    await act(async () => {
      fake.of("config")[0]!.reply.resolve(config);
      fake
        .of("sessions")[0]!
        .reply.resolve(
          sessionList("codex", [
            { id: "s1", dir: "/work/app", title: "Fix", blocked: "locked" as "missing-dir" },
          ]),
        );
      await settle();
    });
    expect(screen.getByText(/config\.prefs\.applies\.on-reboot/)).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: /YUT changed 1 setting/ }));
    expect(screen.getByText("config.item.state.stale")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: /^app/ }));
    expect(screen.getAllByText("main.sessions.blocked.locked").length).toBeGreaterThan(0);
    expect(logs.logged).toEqual([]);
  });
});

describe("model picker", () => {
  it("says when nothing matches and never confirms the current model", async () => {
    const fake = fakeApi();
    const app = createApp(fake.api);
    render(
      <PageRoot page={testPage()} app={app} openLink={vi.fn()}>
        <ModelPicker
          agentName="Codex"
          current="gpt-5"
          note={null}
          onCancel={vi.fn()}
          onPick={vi.fn()}
        />
      </PageRoot>,
    );
    await act(async () => {
      fake.of("models")[0]!.reply.resolve(["gpt-5", "claude-opus-4-1"]);
      await settle();
    });
    const confirm = screen.getByRole("button", { name: "Use this model" });
    await userEvent.click(screen.getByRole("option", { name: /gpt-5/ }));
    expect(confirm).toBeDisabled();
    await userEvent.click(screen.getByRole("option", { name: /claude-opus/ }));
    expect(confirm).toBeEnabled();
    await userEvent.type(screen.getByRole("searchbox", { name: "Search models" }), "nothing");
    expect(screen.getByText("No matching models")).toBeInTheDocument();
    expect(confirm).toBeDisabled();
  });
});
