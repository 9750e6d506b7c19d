import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { LoginEvent } from "../client/records";
import { YutError } from "../client/errors";
import { createApp } from "../state/app";
import { PageRoot } from "../main/PageRoot";
import { account, fakeApi, overview, settle, captureLogs, testPage } from "../state/testing";
import { LoginPage } from "./LoginPage";

async function mount() {
  const fake = fakeApi();
  const app = createApp(fake.api);
  const refreshed = app.actions.refresh();
  fake.of("overview")[0]?.reply.resolve(overview({ account: null }));
  await refreshed;
  app.actions.show("login");
  render(
    <PageRoot page={testPage({ storage: () => localStorage })} app={app} openLink={vi.fn()}>
      <LoginPage />
    </PageRoot>,
  );
  /** Settles a counted call: its reply, then the overview refresh that follows it. */
  async function finish(
    method: "loginWithKey" | "loginWithBrowser",
    index: number,
    outcome: { value?: unknown; error?: unknown },
  ) {
    await act(async () => {
      const call = fake.of(method)[index]!;
      if ("error" in outcome) call.reply.reject(outcome.error);
      else call.reply.resolve(outcome.value);
      await settle();
      fake
        .of("overview")
        .at(-1)
        ?.reply.resolve(overview({ account: account() }));
      await settle();
    });
  }
  return { fake, app, finish };
}

const logs = captureLogs();

const keyField = () => screen.getByLabelText("API key");
const submit = () => screen.getByRole("button", { name: "Sign in" });

describe("sign-in with a key", () => {
  it("sends the trimmed key, empties the field at once, and signs in", async () => {
    const { fake, app, finish } = await mount();
    expect(submit()).toBeDisabled();
    await userEvent.type(keyField(), "   ");
    expect(submit()).toBeDisabled();
    await userEvent.type(keyField(), "yt-secret0123456789 ");
    await userEvent.click(screen.getByRole("button", { name: "Show API key" }));
    expect(keyField()).toHaveAttribute("type", "text");
    await userEvent.click(submit());
    expect(fake.of("loginWithKey")[0]?.args).toEqual(["yt-secret0123456789"]);
    expect(keyField()).toHaveValue("");
    expect(keyField()).toHaveAttribute("type", "password");
    expect(keyField()).toBeDisabled();
    expect(document.body.innerHTML).not.toContain("yt-secret0123456789");

    await finish("loginWithKey", 0, { value: { envOverride: false } });
    expect(app.store.getSnapshot().toasts.map((toast) => toast.message)).toEqual(["Signed in."]);
    expect(app.store.getSnapshot().view).toBe("agent");
  });

  it("shows a refused key under the field and lets the user try again", async () => {
    const { app, finish } = await mount();
    await userEvent.type(keyField(), "yt-bad");
    await userEvent.click(submit());
    await finish("loginWithKey", 0, { error: new YutError("YUT_KEY_MALFORMED", "bad key") });
    expect(keyField()).toHaveAttribute("aria-invalid", "true");
    expect(keyField()).toHaveAttribute("aria-describedby", "login-key-error");
    expect(document.getElementById("login-key-error")).toHaveTextContent(/./);
    expect(logs.logged).toContain("login: key sign-in failed");
    expect(app.store.getSnapshot().view).toBe("login");
    await userEvent.type(keyField(), "yt-again");
    expect(submit()).toBeEnabled();
  });

  it("warns when the environment's key takes precedence", async () => {
    const { app, finish } = await mount();
    await userEvent.type(keyField(), "yt-secret0123456789");
    await userEvent.click(submit());
    await finish("loginWithKey", 0, { value: { envOverride: true } });
    expect(app.store.getSnapshot().toasts[0]).toMatchObject({
      tone: "warning",
      message: "Signed in, but the YUT_API_KEY environment variable is set and takes precedence.",
    });
  });
});

describe("sign-in in the browser", () => {
  it("offers the reported address; a left attempt no longer changes the page but its success still counts", async () => {
    const { fake, app, finish } = await mount();
    await userEvent.click(screen.getByRole("button", { name: "Sign in with the browser" }));
    expect(screen.getByText("Waiting for authorization in the browser")).toBeInTheDocument();
    const first = fake.of("loginWithBrowser")[0]!.args[0] as (event: LoginEvent) => void;
    act(() => first({ event: "authorize-url", url: "https://console.test/authorize?state=1" }));
    expect(screen.getByRole("link", { name: "Reopen the authorization page" })).toHaveAttribute(
      "href",
      "https://console.test/authorize?state=1",
    );

    await userEvent.click(screen.getByRole("button", { name: "Use an API key instead" }));
    expect(keyField()).toHaveFocus();
    await userEvent.click(screen.getByRole("button", { name: "Sign in with the browser" }));
    const second = fake.of("loginWithBrowser")[1]!.args[0] as (event: LoginEvent) => void;
    act(() => second({ event: "authorize-url", url: "http://console.test/authorize?state=2" }));
    // Not a secure address: shown to copy, never as a link.
    expect(screen.getByText("http://console.test/authorize?state=2")).toBeInTheDocument();
    expect(screen.queryByRole("link", { name: "Reopen the authorization page" })).toBeNull();

    act(() => first({ event: "authorize-url", url: "https://elsewhere.test/" }));
    await finish("loginWithBrowser", 0, { error: new Error("expired") });
    expect(screen.getByText("http://console.test/authorize?state=2")).toBeInTheDocument();
    expect(screen.queryByText("https://elsewhere.test/")).toBeNull();
    expect(logs.logged).toContain("login: browser sign-in failed");

    await finish("loginWithBrowser", 1, { value: { envOverride: false } });
    expect(app.store.getSnapshot().toasts.map((toast) => toast.message)).toEqual(["Signed in."]);
    expect(app.store.getSnapshot().view).toBe("agent");
  });

  it("shows a failed attempt under the button and allows another at once", async () => {
    const { finish } = await mount();
    await userEvent.click(screen.getByRole("button", { name: "Sign in with the browser" }));
    await userEvent.click(screen.getByRole("button", { name: "Use an API key instead" }));
    await userEvent.click(screen.getByRole("button", { name: "Sign in with the browser" }));
    await finish("loginWithBrowser", 1, { error: new YutError("YUT_LOGIN_TIMEOUT", "too late") });
    // Only leaving a wait hands the focus to the key field, not a failed attempt.
    expect(keyField()).not.toHaveFocus();
    expect(screen.getByRole("alert")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Sign in with the browser" })).toBeEnabled();
  });
});
