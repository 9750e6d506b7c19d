import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { DoctorReport, Overview } from "../client/records";
import { YutError } from "../client/errors";
import { createApp } from "../state/app";
import { PageRoot } from "../main/PageRoot";
import { windowCache } from "../state/loader";
import { agent, fakeApi, overview, settle, captureLogs, testPage } from "../state/testing";
import { DoctorPage } from "./DoctorPage";

const KEY = "yt-Secret0123456789abc";

const REPORT: DoctorReport = {
  version: "1.12.0",
  gateway: "gw.example",
  checks: [
    { id: "account.env", group: "account", status: "warn", message: `YUT_API_KEY=${KEY} is set.` },
    {
      id: "agent.kilo",
      group: "tools",
      status: "fail",
      message: "Kilo Code is not working.",
      hint: "Repair the connection.",
      agent: "kilo",
      setup: { connection: "broken-file", outdated: null },
    },
  ],
};

const kilo = agent({ id: "kilo", name: "Kilo Code", connection: "broken-file" });
const claude = agent({
  id: "claude-code",
  name: "Claude Code",
  connection: "broken-file",
  confirms: { connect: true, disconnect: false },
});

async function mount(shown: Overview = overview({ agents: [kilo, claude] })) {
  const fake = fakeApi();
  const app = createApp(fake.api);
  const refreshed = app.actions.refresh();
  fake.of("overview")[0]?.reply.resolve(shown);
  await refreshed;
  const view = render(
    <PageRoot page={testPage({ storage: () => localStorage })} app={app} openLink={vi.fn()}>
      <DoctorPage />
    </PageRoot>,
  );
  const answer = async (method: "doctor" | "connect" | "preview", value: unknown, index = -1) => {
    await act(async () => {
      fake.of(method).at(index)!.reply.resolve(value);
      await settle();
    });
  };
  /** The refresh that follows a counted call. */
  const refreshWith = async (next: Overview) => {
    await act(async () => {
      fake.of("overview").at(-1)!.reply.resolve(next);
      await settle();
    });
  };
  return { fake, app, view, answer, refreshWith };
}

const logs = captureLogs();
beforeEach(() => {
  windowCache.entries.clear();
  windowCache.pending.clear();
});

describe("diagnostics page", () => {
  it("runs the check once per ten minutes and shows the checks grouped with their counts", async () => {
    const { view, answer } = await mount();
    expect(screen.getByRole("button", { name: "Copy report" })).toBeDisabled();
    await answer("doctor", REPORT);
    expect(
      within(screen.getByRole("group", { name: "Results" }))
        .getAllByText(/./)
        .map((pill) => pill.textContent),
    ).toEqual(["1 need attention", "1 failed"]);
    expect(screen.getByRole("heading", { name: "Connected apps" })).toBeInTheDocument();
    expect(screen.getByText("Config issue")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Fix this item" })).toBeEnabled();

    view.unmount();
    const again = await mount();
    expect(again.fake.of("doctor")).toHaveLength(0);
    expect(screen.getByText("Kilo Code is not working.")).toBeInTheDocument();
  });

  it("shows a report without checks as empty, with no counts and with the note", async () => {
    const { answer } = await mount();
    await answer("doctor", { ...REPORT, checks: [] });
    expect(screen.getByText("No results")).toBeInTheDocument();
    expect(screen.queryByRole("group", { name: "Results" })).not.toBeInTheDocument();
    expect(
      screen.getByText(
        "The report does not include your full API key, so you can send it to support.",
      ),
    ).toBeInTheDocument();
  });

  it("fixes an agent in one click, reports it and checks again", async () => {
    const { fake, app, answer, refreshWith } = await mount();
    await answer("doctor", REPORT);
    await userEvent.click(screen.getByRole("button", { name: "Fix this item" }));
    expect(fake.of("connect")[0]?.args).toEqual(["kilo", undefined]);
    expect(screen.getByRole("button", { name: "Fixing" })).toBeDisabled();
    await answer("connect", {});
    await refreshWith(overview({ agents: [{ ...kilo, connection: "connected" }, claude] }));
    expect(app.store.getSnapshot().toasts.map((toast) => toast.message)).toEqual([
      "The Kilo Code connection is repaired",
    ]);
    expect(fake.of("doctor")).toHaveLength(2);
    await answer("doctor", { ...REPORT, checks: [REPORT.checks[0]] });
    expect(screen.queryByRole("button", { name: "Fix this item" })).toBeNull();
    expect(windowCache.entries.get("doctor")?.value).toMatchObject({
      checks: [{ id: "account.env" }],
    });
  });

  it("shows a failed fix above the checks, leaves no failure on the agent, and still checks again", async () => {
    const { fake, app, answer, refreshWith } = await mount();
    await answer("doctor", REPORT);
    await userEvent.click(screen.getByRole("button", { name: "Fix this item" }));
    await act(async () => {
      fake.of("connect")[0]!.reply.reject(new YutError("YUT_KEY_INVALID", "refused"));
      await settle();
    });
    await refreshWith(overview({ agents: [kilo, claude] }));
    expect(screen.getByText("Kilo Code could not be fixed.")).toBeInTheDocument();
    expect(app.store.getSnapshot().operations).toEqual({});
    expect(fake.of("doctor")).toHaveLength(2);
    await answer("doctor", REPORT);
    await userEvent.click(screen.getByRole("button", { name: "Check again" }));
    expect(screen.queryByText("Kilo Code could not be fixed.")).toBeNull();
  });

  it("asks to sign in first when signed out and the agent uses the gateway", async () => {
    const { fake, app, answer } = await mount(overview({ agents: [kilo], account: null }));
    await answer("doctor", REPORT);
    await userEvent.click(screen.getByRole("button", { name: "Fix this item" }));
    const dialog = screen.getByRole("dialog", { name: "Sign in to YutAI" });
    await userEvent.click(within(dialog).getByRole("button", { name: "Sign in to YutAI" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(app.store.getSnapshot().view).toBe("login");
    expect(fake.of("connect")).toHaveLength(0);
  });

  it("confirms first for an agent that asks, with a fresh look at the changes", async () => {
    const { fake, answer } = await mount();
    await answer("doctor", {
      ...REPORT,
      checks: [{ ...REPORT.checks[1]!, id: "agent.claude-code", agent: "claude-code" }],
    });
    await userEvent.click(screen.getByRole("button", { name: "Fix this item" }));
    const dialog = screen.getByRole("dialog", { name: /Claude Code/ });
    expect(within(dialog).getByText("Loading config changes")).toBeInTheDocument();
    expect(fake.of("preview")).toHaveLength(1);
    await answer("preview", {
      agent: "claude-code",
      file: "/home/ann/.claude/settings.json",
      exists: true,
      replaces: [],
      writes: [
        {
          key: "ANTHROPIC_BASE_URL",
          value: "https://gw",
          group: "gateway",
          purpose: { text: "Sends requests through YutAI" },
        },
      ],
      ownedFiles: [],
    });
    // The agent page's changes view: the setting's purpose under its group's visible name.
    const item = within(dialog).getByText("Sends requests through YutAI").closest("li")!;
    expect(item).toHaveClass("changes__item");
    expect(item).toHaveTextContent("ANTHROPIC_BASE_URL = https://gw");
    expect(
      item.closest(".changes__group")!.querySelector(".changes__group-name"),
    ).toHaveTextContent("Gateway address");
    await userEvent.click(within(dialog).getByRole("button", { name: "Connect" }));
    expect(fake.of("connect")[0]?.args[0]).toBe("claude-code");
  });

  it("copies the report with the key masked", async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    const { app, answer } = await mount();
    await answer("doctor", REPORT);
    expect(document.body.textContent).not.toContain(KEY);
    await userEvent.click(screen.getByRole("button", { name: "Copy report" }));
    const text = (writeText.mock.calls[0] as unknown as [string])[0];
    expect(text).toContain("[warn] account.env: YUT_API_KEY=yt-[redacted] is set.");
    expect(text).not.toContain(KEY);
    expect(app.store.getSnapshot().toasts[0]).toMatchObject({
      tone: "success",
      message: "Report copied",
    });

    writeText.mockImplementationOnce(() => Promise.reject(new Error("Write permission denied")));
    await userEvent.click(screen.getByRole("button", { name: "Copy report" }));
    expect(app.store.getSnapshot().toasts[1]).toMatchObject({
      tone: "warning",
      message: "Could not copy the report",
    });
    expect(logs.logged).toContain("doctor: could not copy the report");
  });
});
