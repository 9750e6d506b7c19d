import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Account } from "../client/records";
import { createApp } from "../state/app";
import { PageRoot } from "../main/PageRoot";
import { account, fakeApi, overview, testPage } from "../state/testing";
import { UsagePage } from "./UsagePage";

async function mount(who: Account | null) {
  const fake = fakeApi();
  const app = createApp(fake.api);
  const refreshed = app.actions.refresh();
  fake.of("overview")[0]?.reply.resolve(overview({ account: who }));
  await refreshed;
  render(
    <PageRoot page={testPage({ storage: () => localStorage })} app={app} openLink={vi.fn()}>
      <UsagePage />
    </PageRoot>,
  );
  return app;
}

describe("usage page", () => {
  it("shows the balance, the key's spend and the console's links", async () => {
    await mount(account({ balance: null, keyUsed: 4.2, keyAvailable: 1 }));
    expect(screen.getByRole("main", { name: "Usage" })).toBeInTheDocument();
    expect(screen.getByText("Unavailable right now")).toBeInTheDocument();
    expect(screen.getByText("Total cost of the current API key: $4.20")).toBeInTheDocument();
    // The console is the shell's setting (the test shell's own).
    expect(screen.getByRole("link", { name: "Top up" })).toHaveAttribute(
      "href",
      "https://console.test/wallet",
    );
    expect(screen.getByRole("link", { name: "Open the console in the browser" })).toHaveAttribute(
      "href",
      "https://console.test/usage",
    );
  });

  it("asks to sign in without an account", async () => {
    const app = await mount(null);
    expect(screen.queryByRole("link", { name: "Top up" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Sign in to YutAI" }));
    expect(app.store.getSnapshot().view).toBe("login");
  });
});
