// What the diagnostics page shows: the counts, the checks grouped with their setup tags and fix
// buttons, and what a click on a fix asks for first.
import { CONNECTIONS, type Agent, type DoctorCheck, type DoctorReport } from "../client/records";
import { DOCTOR_GROUPS, DOCTOR_STATUSES, OUTDATED_REASONS } from "../messages/families";
import { lookupMessage, lookupRef } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import { intentDialog, type DialogCopy } from "../presentation/copy";
import { primaryAction, statusKey } from "../presentation/display";
import { failureText, type FailureText } from "../presentation/errors";
import { relativeTime } from "../presentation/format";
import {
  canStart,
  operationState,
  readyOverview,
  type AppState,
  type NewToast,
} from "../state/appState";
import type { LoadState } from "../state/loader";
import { checkCounts, maskKeys, type ReportLabels } from "./report";

export type CheckStatus = DoctorCheck["status"];
export type FixState = "hidden" | "busy" | "ready" | "disabled";

/** The status icons by status; names of the kit's icon set. */
export const STATUS_ICONS = {
  ok: "check-circle",
  warn: "alert",
  fail: "warning",
} as const satisfies Record<CheckStatus, string>;

function findAgent(state: AppState, id: string): Agent | undefined {
  return readyOverview(state)?.agents.find((agent) => agent.id === id);
}

export function fixState(check: DoctorCheck, state: AppState): FixState {
  if (check.status === "ok" || check.agent === undefined) return "hidden";
  const agent = findAgent(state, check.agent);
  if (agent === undefined) return "hidden";
  if (operationState(state, agent.id) === "connecting") return "busy";
  return canStart(state, agent, "connect") ? "ready" : "disabled";
}

/** The state text of the check's setup, and the reason of an outdated one; none for a fine check. */
export function setupTag(check: DoctorCheck): string | null {
  const setup = check.setup;
  if (check.status === "ok" || setup === undefined) return null;
  if (!(CONNECTIONS as readonly string[]).includes(setup.connection)) return null;
  const state = lookupMessage(statusKey({ connection: setup.connection, mode: "persistent" }));
  const outdated = setup.outdated;
  if (
    setup.connection !== "outdated" ||
    outdated == null ||
    !(OUTDATED_REASONS as readonly string[]).includes(outdated)
  ) {
    return state;
  }
  return `${state} · ${lookupMessage(`main.route.gateway.outdated.${outdated}`)}`;
}

/** What a click on a fix asks for: nothing, a sign-in first, a confirmation, or the fix itself. */
export type FixRequest =
  | { kind: "none" }
  | { kind: "sign-in"; agent: Agent }
  | { kind: "intent"; agent: Agent; copy: DialogCopy }
  | { kind: "run"; agent: Agent };

export function fixRequest(agentId: string, state: AppState): FixRequest {
  const overview = readyOverview(state);
  const agent = overview?.agents.find((one) => one.id === agentId);
  if (overview === undefined || agent === undefined) return { kind: "none" };
  // An agent that uses the gateway cannot be connected while signed out.
  if (overview.account === null && agent.routeId === null) return { kind: "sign-in", agent };
  const action = primaryAction(agent);
  const copy = intentDialog(
    agent,
    action === undefined || action === "inspect" ? "repair" : action,
  );
  return copy === undefined ? { kind: "run", agent } : { kind: "intent", agent, copy };
}

export interface FixButtonView {
  agent: string;
  label: string;
  busy: boolean;
  /** Why it cannot be clicked now; null when it can. */
  blocked: string | null;
}

export interface CheckRowView {
  id: string;
  status: CheckStatus;
  icon: (typeof STATUS_ICONS)[CheckStatus];
  statusText: string;
  message: string;
  tag: string | null;
  hint: string | null;
  fix: FixButtonView | null;
  /** A failing check stands out on the warning surface. */
  failing: boolean;
}

export interface CheckSectionView {
  group: DoctorCheck["group"];
  title: string;
  rows: CheckRowView[];
}

export interface CountPill {
  status: CheckStatus;
  text: string;
}

export interface DoctorHeader {
  title: string;
  /** Empty unless a report with checks is loaded. */
  counts: CountPill[];
  countsLabel: string;
  checkedAt: string | null;
  copy: { label: string; blocked: string | null };
  recheck: { label: string; busy: boolean };
}

export type DoctorContent =
  | { kind: "loading"; status: string }
  | { kind: "failed"; failure: FailureText }
  | { kind: "empty"; title: string; body: string; action: string; footnote: string }
  | { kind: "checks"; sections: CheckSectionView[]; footnote: string };

export interface FixFailure {
  name: string;
  error: unknown;
}

export interface DoctorView {
  header: DoctorHeader;
  fixFailure: { title: string; failure: FailureText } | null;
  content: DoctorContent;
}

export interface DoctorInput {
  report: LoadState<DoctorReport>;
  state: AppState;
  fixFailure: FixFailure | null;
  /** The clock reading for "Last checked". */
  now: number;
}

function fixButton(check: DoctorCheck, state: AppState): FixButtonView | null {
  const fix = fixState(check, state);
  if (fix === "hidden" || check.agent === undefined) return null;
  return {
    agent: check.agent,
    label: lookupMessage(fix === "busy" ? "doctor.fixing" : "tip.doctorFix"),
    busy: fix === "busy",
    blocked: fix === "disabled" ? lookupMessage("main.disabled.busy") : null,
  };
}

function checkRow(check: DoctorCheck, state: AppState): CheckRowView {
  return {
    id: check.id,
    status: check.status,
    icon: STATUS_ICONS[check.status],
    statusText: lookupMessage(`doctor.status.${check.status}`),
    // A key the program names is masked on the page as in the copied report.
    message: maskKeys(check.message),
    tag: setupTag(check),
    hint: check.hint === undefined ? null : maskKeys(check.hint),
    fix: fixButton(check, state),
    failing: check.status === "fail",
  };
}

const COUNT_KEYS: Readonly<Record<CheckStatus, MessageKey>> = {
  ok: "doctor.count.ok",
  warn: "doctor.count.warn",
  fail: "doctor.count.fail",
};

export function doctorView(input: DoctorInput): DoctorView {
  const { report, state } = input;
  const loaded = report.status === "ready" || report.status === "reloading" ? report : undefined;
  const checks = loaded?.value.checks ?? [];
  const counts = checkCounts(checks);
  const header: DoctorHeader = {
    title: lookupMessage("doctor.title"),
    counts: DOCTOR_STATUSES.filter((status) => counts[status] > 0).map((status) => ({
      status,
      text: lookupMessage(COUNT_KEYS[status], { count: counts[status] }),
    })),
    countsLabel: lookupMessage("doctor.summary"),
    checkedAt:
      loaded === undefined
        ? null
        : lookupMessage("doctor.checkedAt", {
            when: lookupRef(relativeTime(loaded.at, input.now)),
          }),
    copy: {
      label: lookupMessage("doctor.copy"),
      blocked: loaded === undefined ? lookupMessage("doctor.copy.unavailable") : null,
    },
    recheck: {
      label: lookupMessage(
        report.status === "loading" || report.status === "reloading"
          ? "doctor.checking"
          : "doctor.recheck",
      ),
      busy: report.status === "loading" || report.status === "reloading",
    },
  };
  const fixFailure =
    input.fixFailure === null
      ? null
      : {
          title: lookupMessage("doctor.fixFailed", { name: input.fixFailure.name }),
          failure: failureText(input.fixFailure.error),
        };
  let content: DoctorContent;
  if (report.status === "loading") {
    content = { kind: "loading", status: lookupMessage("doctor.checking") };
  } else if (report.status === "failed") {
    content = { kind: "failed", failure: failureText(report.error) };
  } else if (checks.length === 0) {
    content = {
      kind: "empty",
      title: lookupMessage("doctor.empty.title"),
      body: lookupMessage("doctor.empty.body"),
      action: lookupMessage("doctor.recheck"),
      footnote: lookupMessage("doctor.footnote"),
    };
  } else {
    content = {
      kind: "checks",
      sections: DOCTOR_GROUPS.flatMap((group) => {
        const rows = checks
          .filter((check) => check.group === group)
          .map((check) => checkRow(check, state));
        return rows.length === 0
          ? []
          : [{ group, title: lookupMessage(`doctor.group.${group}`), rows }];
      }),
      footnote: lookupMessage("doctor.footnote"),
    };
  }
  return { header, fixFailure, content };
}

/** The copied report's labels, in the interface language. */
export function reportLabels(): ReportLabels {
  return {
    title: lookupMessage("doctor.report.title"),
    version: lookupMessage("doctor.report.version"),
    gateway: lookupMessage("doctor.report.gateway"),
  };
}

export function fixedToast(name: string): NewToast {
  return { tone: "success", message: lookupMessage("doctor.fixed", { name }) };
}

export function copyToast(copied: boolean): NewToast {
  return copied
    ? { tone: "success", message: lookupMessage("doctor.copied") }
    : { tone: "warning", message: lookupMessage("doctor.copyFailed") };
}
