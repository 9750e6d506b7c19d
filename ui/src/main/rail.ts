// What the agent rail's footer shows, from the cached diagnostics and the account.
import type { Account } from "../client/records";
import { isRecord } from "../client/envelope";
import { spendable } from "../state/appState";

/** Checks of a diagnostics report that did not pass; nothing without a report. */
export function doctorProblems(report: unknown): number | undefined {
  if (!isRecord(report) || !Array.isArray(report.checks)) return undefined;
  return report.checks.filter(
    (check: unknown) => isRecord(check) && (check.status === "warn" || check.status === "fail"),
  ).length;
}

/** The amount the rail shows: only when signed in and known. */
export function railBalance(account: Account | null): number | null {
  return account === null ? null : spendable(account);
}
