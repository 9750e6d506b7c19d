// What the sign-in page shows, from the account, the sign-in machine and the key form.
import type { Account, LoginResult } from "../client/records";
import { lookupMessage } from "../messages/lookup";
import { failureText, type FailureText } from "../presentation/errors";
import type { NewToast } from "../state/appState";
import { mayStart, type LoginState } from "./loginMachine";

export interface LoginInput {
  /** The account of the ready overview; null when signed out. */
  account: Account | null;
  login: LoginState;
  keyText: string;
  revealed: boolean;
  /** Whether the opener would open the address (secure web addresses only). */
  opens: (address: string) => boolean;
}

export type AddressView =
  | { kind: "link"; address: string; label: string }
  | { kind: "copy"; address: string; note: string };

export interface WaitView {
  status: string;
  note: string;
  /** Null until the program reports the authorisation address. */
  address: AddressView | null;
  useKey: string;
}

export interface KeyFormView {
  label: string;
  placeholder: string;
  /** "password" while hidden. */
  inputType: "password" | "text";
  revealLabel: string;
  revealed: boolean;
  disabled: boolean;
  /** The key error below the field; the field is marked invalid while there is one. */
  failure: FailureText | null;
  submitLabel: string;
  submitBusy: boolean;
  submitDisabled: boolean;
  consoleLabel: string;
}

export interface StartView {
  browserLabel: string;
  browserDisabled: boolean;
  browserNote: string;
  browserFailure: FailureText | null;
  or: string;
  key: KeyFormView;
}

export interface LoginView {
  /** The wordmark's alternative text. */
  brand: string;
  title: string;
  lead: string;
  /** While waiting for the browser, in place of the start. */
  wait: WaitView | null;
  start: StartView | null;
  reuse: string;
}

function leadText(account: Account | null): string {
  if (account === null) return lookupMessage("login.lead");
  return lookupMessage("login.renew.lead", { key: account.keyName ?? account.keyPreview });
}

function keyForm(input: LoginInput): KeyFormView {
  const { login, keyText, revealed } = input;
  const submitting = login.status === "submitting-key";
  const keyError = login.status === "error" && login.source === "key";
  return {
    label: lookupMessage("login.key.label"),
    placeholder: lookupMessage("login.key.placeholder"),
    inputType: revealed ? "text" : "password",
    revealLabel: lookupMessage("login.key.reveal"),
    revealed,
    disabled: submitting,
    failure: keyError ? failureText(login.error) : null,
    submitLabel: lookupMessage(submitting ? "login.key.submitting" : "action.signIn"),
    submitBusy: submitting,
    submitDisabled: keyText.trim() === "" || !mayStart(login),
    consoleLabel: lookupMessage("login.key.console"),
  };
}

function addressView(address: string | null, opens: (address: string) => boolean) {
  if (address === null) return null;
  return opens(address)
    ? ({ kind: "link", address, label: lookupMessage("login.browser.reopen") } as const)
    : ({ kind: "copy", address, note: lookupMessage("login.browser.copy") } as const);
}

export function loginView(input: LoginInput): LoginView {
  const { login } = input;
  const browserError = login.status === "error" && login.source === "browser";
  return {
    brand: lookupMessage("app.title"),
    title: lookupMessage("login.title"),
    lead: leadText(input.account),
    wait:
      login.status === "waiting-browser"
        ? {
            status: lookupMessage("login.browser.waiting"),
            note: lookupMessage("login.browser.waitingNote"),
            address: addressView(login.url, input.opens),
            useKey: lookupMessage("login.browser.useKey"),
          }
        : null,
    start:
      login.status === "waiting-browser"
        ? null
        : {
            browserLabel: lookupMessage("login.browser.action"),
            browserDisabled: !mayStart(login),
            browserNote: lookupMessage("login.browser.note"),
            browserFailure: browserError ? failureText(login.error) : null,
            or: lookupMessage("login.or"),
            key: keyForm(input),
          },
    reuse: lookupMessage("login.reuse"),
  };
}

/** A sign-in that succeeded: a warning when the environment's key takes precedence. */
export function signedInToast(result: LoginResult): NewToast {
  return result.envOverride
    ? { tone: "warning", message: lookupMessage("login.envOverride") }
    : { tone: "success", message: lookupMessage("login.done") };
}
