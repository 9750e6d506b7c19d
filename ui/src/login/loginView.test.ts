import { account as signedIn } from "../state/testing";
import type { LoginState } from "./loginMachine";
import { loginView, type LoginInput } from "./loginView";

const opens = (address: string) => address.startsWith("https://");

function view(fields: Partial<LoginInput> = {}) {
  return loginView({
    account: null,
    login: { status: "idle" },
    keyText: "",
    revealed: false,
    opens,
    ...fields,
  });
}

describe("sign-in page", () => {
  it.each([
    [
      null,
      "Sign in to connect Claude Code, Codex and other apps to YutAI. Your API key is stored only on this computer.",
    ],
    [
      signedIn({ keyName: "Laptop", keyPreview: "yt-ab…yz" }),
      "Current API key: Laptop. Signing in again replaces the API key saved on this computer.",
    ],
    [
      signedIn({ keyPreview: "yt-ab…yz" }),
      "Current API key: yt-ab…yz. Signing in again replaces the API key saved on this computer.",
    ],
  ])("lead for %j", (who, lead) => {
    expect(view({ account: who }).lead).toBe(lead);
  });

  it.each<[string | null, unknown]>([
    [null, null],
    [
      "https://console.test/authorize?state=1",
      { kind: "link", label: "Reopen the authorization page" },
    ],
    [
      "http://console.test/authorize",
      { kind: "copy", note: "Copy this address and open it in your browser:" },
    ],
    ["javascript:alert(1)", { kind: "copy" }],
  ])("the authorisation address %j", (url, address) => {
    const shown = view({ login: { status: "waiting-browser", attempt: 1, url } });
    expect(shown.start).toBeNull();
    expect(shown.wait).toMatchObject({
      status: "Waiting for authorization in the browser",
      useKey: "Use an API key instead",
    });
    if (address === null) expect(shown.wait?.address).toBeNull();
    else expect(shown.wait?.address).toMatchObject({ ...(address as object), address: url });
  });

  it.each<[string, LoginState, string, Record<string, unknown>]>([
    [
      "blank key",
      { status: "idle" },
      "   ",
      { submitDisabled: true, disabled: false, submitLabel: "Sign in" },
    ],
    ["typed key", { status: "idle" }, "yt-123", { submitDisabled: false, failure: null }],
    [
      "submitting",
      { status: "submitting-key" },
      "",
      { submitDisabled: true, disabled: true, submitBusy: true, submitLabel: "Signing in" },
    ],
    [
      "key refused",
      { status: "error", source: "key", error: "bad" },
      "",
      { failure: { message: "An unexpected error occurred.", detail: "bad" } },
    ],
    [
      "browser refused",
      { status: "error", source: "browser", error: "bad" },
      "x",
      { failure: null, submitDisabled: false },
    ],
  ])("key form: %s", (_name, login, keyText, form) => {
    expect(view({ login, keyText }).start?.key).toMatchObject(form);
  });

  it("shows the browser's error beside its button, and only that one", () => {
    expect(
      view({ login: { status: "error", source: "browser", error: "gone" } }).start,
    ).toMatchObject({
      browserFailure: { message: "An unexpected error occurred.", detail: "gone" },
      browserDisabled: false,
    });
    expect(view({ login: { status: "submitting-key" } }).start).toMatchObject({
      browserFailure: null,
      browserDisabled: true,
    });
  });

  it.each([
    [false, "password"],
    [true, "text"],
  ] as const)("revealed %s reads as %s", (revealed, inputType) => {
    expect(view({ revealed }).start?.key).toMatchObject({ revealed, inputType });
  });
});
