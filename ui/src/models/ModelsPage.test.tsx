import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ReactNode } from "react";
import { createApp, type App } from "../state/app";
import { PageRoot } from "../main/PageRoot";
import { windowCache } from "../state/loader";
import { account, fakeApi, overview, settle, testPage } from "../state/testing";
import { EXPLAINED_KEY } from "./explained";
import { ModelsPage } from "./ModelsPage";

const MODELS = [
  "claude-opus-4",
  ...Array.from({ length: 7 }, (_, index) => `gpt-${index + 1}`),
  "kimi-k2",
];

async function mount(signedIn = true) {
  const fake = fakeApi();
  const app: App = createApp(fake.api);
  const refreshed = app.actions.refresh();
  fake.of("overview")[0]?.reply.resolve(overview({ account: signedIn ? account() : null }));
  await refreshed;
  const wrap = (children: ReactNode) => (
    <PageRoot page={testPage({ storage: () => localStorage })} app={app} openLink={vi.fn()}>
      {children}
    </PageRoot>
  );
  const view = render(wrap(<ModelsPage />));
  return { fake, app, view, wrap };
}

async function answer(reply: { resolve: (value: never) => void }, value: unknown) {
  await act(async () => {
    (reply.resolve as (value: unknown) => void)(value);
    await settle();
  });
}

beforeEach(() => {
  localStorage.clear();
  windowCache.entries.clear();
  windowCache.pending.clear();
});

describe("models page", () => {
  it("asks to sign in without an account and hands over to the sign-in view", async () => {
    const { fake, app } = await mount(false);
    expect(fake.of("models")).toHaveLength(0);
    await userEvent.click(screen.getByRole("button", { name: "Sign in to YutAI" }));
    expect(app.store.getSnapshot().view).toBe("login");
  });

  it("lists the families, searches, and shows the rest of a large family on request", async () => {
    const { fake } = await mount();
    expect(screen.getByText("Loading the model list")).toBeInTheDocument();
    expect(screen.getByRole("searchbox", { name: "Search models" })).toBeDisabled();
    await answer(fake.of("models")[0]!.reply, MODELS);
    expect(screen.getByText("9 models available")).toBeInTheDocument();
    const gpt = screen.getByRole("region", { name: /GPT/ });
    expect(within(gpt).getAllByRole("listitem")).toHaveLength(6);
    await userEvent.click(within(gpt).getByRole("button", { name: "Show 1 more" }));
    expect(within(gpt).getAllByRole("listitem")).toHaveLength(7);

    await userEvent.type(screen.getByRole("searchbox"), "  KIMI");
    expect(screen.getByText("1 found")).toBeInTheDocument();
    expect(screen.queryByRole("region", { name: /GPT/ })).toBeNull();
    await userEvent.type(screen.getByRole("searchbox"), "x ");
    expect(screen.getByText("No models match “KIMIx”")).toBeInTheDocument();
  });

  it("tests a model, notes that tests are billed only until the first, and keeps results for the window", async () => {
    const { fake, app, view, wrap } = await mount();
    await answer(fake.of("models")[0]!.reply, MODELS);
    expect(screen.getByText(/billed by actual usage/)).toBeInTheDocument();

    await userEvent.click(screen.getByRole("button", { name: "Speed test kimi-k2" }));
    expect(localStorage.getItem(EXPLAINED_KEY)).toBe("1");
    expect(fake.of("speedtest")[0]?.args).toEqual([["kimi-k2"], 55_000]);
    expect(screen.getByText("Testing kimi-k2")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Speed test gpt-1" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Testing" })).toBeDisabled();

    await answer(fake.of("speedtest")[0]!.reply, {
      connectMs: 80,
      results: [
        {
          model: "kimi-k2",
          ok: false,
          error: { code: "YUT_RATE_LIMITED", message: "Slow down", status: 429 },
          ttftMs: null,
          totalMs: null,
          tokensPerSecond: null,
        },
      ],
    });
    expect(screen.getByText("Rate limited")).toHaveAttribute("title", "Slow down · Just now");
    expect(screen.getByText(/Connect 80 ms · 1 model tested/)).toBeInTheDocument();
    expect(screen.queryByText(/billed by actual usage/)).toBeNull();

    // Leaving the page and coming back keeps what was measured.
    view.unmount();
    render(wrap(<ModelsPage />));
    expect(screen.getByText("Rate limited")).toBeInTheDocument();
    expect(app.speed.getSnapshot().measured.size).toBe(1);
  });

  it("shows a failed run with a retry of the same target", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { fake } = await mount();
    await answer(fake.of("models")[0]!.reply, MODELS);
    await userEvent.click(
      screen.getByRole("button", {
        name: "Speed-test the default models (billed by actual usage)",
      }),
    );
    expect(fake.of("speedtest")[0]?.args).toEqual([[], 85_000]);
    await act(async () => {
      fake.of("speedtest")[0]!.reply.reject(new Error("gone"));
      await settle();
    });
    expect(screen.getByText("Speed test failed")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(fake.of("speedtest")[1]?.args).toEqual([[], 85_000]);
  });

  it("retries a failed list", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { fake } = await mount();
    await act(async () => {
      fake.of("models")[0]!.reply.reject(new Error("down"));
      await settle();
    });
    expect(screen.getByRole("searchbox")).toBeDisabled();
    await userEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(fake.of("models")).toHaveLength(2);
  });
});
