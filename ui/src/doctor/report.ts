// The diagnostics report as plain text for support, with the gateway's API keys masked, and the
// counts of a report's checks.
import type { DoctorCheck, DoctorReport } from "../client/records";
import { API_KEY_PREFIX } from "../messages/api-key";

export interface CheckCounts {
  ok: number;
  warn: number;
  fail: number;
}

export function checkCounts(checks: readonly DoctorCheck[]): CheckCounts {
  const counts: CheckCounts = { ok: 0, warn: 0, fail: 0 };
  for (const check of checks) {
    if (check.status === "ok" || check.status === "warn" || check.status === "fail") {
      counts[check.status] += 1;
    }
  }
  return counts;
}

/** Key characters after the prefix: at least this many make a key worth masking. */
const KEY_TAIL = 10;
const PREFIX = API_KEY_PREFIX.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
// A key starts at the text's start or after anything but an ASCII letter or digit.
const KEY = new RegExp(`(?<![A-Za-z0-9])${PREFIX}[A-Za-z0-9_-]{${KEY_TAIL},}`, "g");

/** Every API key in the text, with its prefix kept and the rest replaced by "[redacted]". */
export function maskKeys(text: string): string {
  return text.replace(KEY, `${API_KEY_PREFIX}[redacted]`);
}

export interface ReportLabels {
  title: string;
  version: string;
  gateway: string;
}

function checkLine(check: DoctorCheck): string {
  let line = `[${check.status}] ${check.id}`;
  if (check.status !== "ok" && check.setup !== undefined) {
    const { connection, outdated } = check.setup;
    const reason = connection === "outdated" && outdated != null ? `:${outdated}` : "";
    line += ` (${connection}${reason})`;
  }
  line += `: ${check.message}`;
  return check.hint === undefined ? line : `${line}\n    ${check.hint}`;
}

/** The copyable report: labels in the interface language, no final line feed. */
export function doctorReportText(report: DoctorReport, labels: ReportLabels): string {
  const lines = [
    labels.title,
    `${labels.version}: ${report.version}`,
    `${labels.gateway}: ${report.gateway}`,
    "",
    ...report.checks.map(checkLine),
  ];
  return maskKeys(lines.join("\n"));
}
