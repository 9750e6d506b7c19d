// The Account section: the sign-in row as the account reads, and whether a clean-up has anything
// to do.
import type { Account } from "../client/records";
import { lookupMessage, type MessageRef } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import type { SignOutPlan } from "./signOut";

export type SignInRow =
  | { kind: "signed-out" }
  | {
      kind: "signed-in";
      /** The key's name, or the words for a sign-in without one. */
      title: string;
      detail: MessageRef;
      /** Only a sign-in saved in a file can be signed out of here. */
      canSignOut: boolean;
    };

/** Seconds since the Unix epoch as a local date: the year, then the month and day in two digits. */
export function localDate(seconds: number): string {
  const date = new Date(seconds * 1000);
  const two = (value: number) => String(value).padStart(2, "0");
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}

export function signInRow(account: Account | null): SignInRow {
  if (account === null) return { kind: "signed-out" };
  const key = account.keyPreview;
  const detail: MessageRef =
    account.source === "env"
      ? { key: "settings.account.env", params: { key } }
      : account.expiresAt === null
        ? { key: "settings.account.forever", params: { key } }
        : { key: "settings.account.expires", params: { key, date: localDate(account.expiresAt) } };
  return {
    kind: "signed-in",
    title: account.keyName ?? lookupMessage("settings.account.unnamed"),
    detail,
    canSignOut: account.source === "file",
  };
}

/** Why the clean-up button is disabled: signed out with no agent to disconnect. */
export function cleanupBlocked(account: Account | null, plan: SignOutPlan): MessageKey | null {
  return account === null && plan.disconnect.length === 0 ? "settings.cleanup.nothing" : null;
}
