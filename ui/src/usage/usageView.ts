// What the usage page shows of the account: its balance (not the spendable amount) and the spend of
// the current API key.
import type { Account } from "../client/records";
import { lookupMessage } from "../messages/lookup";
import { formatMoney } from "../presentation/format";

export type UsageView = { pageTitle: string } & (
  | { kind: "signed-out"; title: string; body: string; action: string }
  | {
      kind: "signed-in";
      topUp: string;
      balanceLabel: string;
      balance: string;
      /** Null when the key's spend is not known. */
      keySpend: string | null;
      details: string;
      consoleLabel: string;
    }
);

export function usageView(account: Account | null): UsageView {
  if (account === null) {
    return {
      pageTitle: lookupMessage("usage.title"),
      kind: "signed-out",
      title: lookupMessage("usage.signedOut.title"),
      body: lookupMessage("usage.signedOut.body"),
      action: lookupMessage("action.signInToYutAI"),
    };
  }
  return {
    pageTitle: lookupMessage("usage.title"),
    kind: "signed-in",
    topUp: lookupMessage("action.topUp"),
    balanceLabel: lookupMessage("balance.label"),
    balance:
      account.balance === null ? lookupMessage("usage.unknown") : formatMoney(account.balance),
    keySpend:
      account.keyUsed === null
        ? null
        : lookupMessage("usage.keySpend", { amount: formatMoney(account.keyUsed) }),
    details: lookupMessage("usage.details"),
    consoleLabel: lookupMessage("tip.console"),
  };
}
