import type { DoctorCheck, DoctorReport } from "../client/records";
import { checkCounts, doctorReportText, maskKeys } from "./report";

const labels = { title: "YUT diagnostics report", version: "yut version", gateway: "Gateway" };

function check(fields: Partial<DoctorCheck> & { id: string }): DoctorCheck {
  return { group: "other", status: "ok", message: "fine", ...fields };
}

describe("key masking", () => {
  it.each([
    ["yt-abcdefghijkl", "yt-[redacted]"],
    ["key yt-abc_def-123 here", "key yt-[redacted] here"],
    ["key yt-abcdefghi here", "key yt-abcdefghi here"],
    ["xyt-abcdefghijkl", "xyt-abcdefghijkl"],
    ["7yt-abcdefghijkl", "7yt-abcdefghijkl"],
    ["(yt-abcdefghijkl)", "(yt-[redacted])"],
    ["a=yt-abcdefghijkl,b=yt-ZYXWVUTSRQPO", "a=yt-[redacted],b=yt-[redacted]"],
    ["YT-abcdefghijkl", "YT-abcdefghijkl"],
    ["yt-abcdefghij.rest", "yt-[redacted].rest"],
    ["line\nyt-abcdefghijkl", "line\nyt-[redacted]"],
  ])("%j", (text, masked) => {
    expect(maskKeys(text)).toBe(masked);
  });
});

describe("report text", () => {
  const report: DoctorReport = {
    version: "1.4.2",
    gateway: "gw.example",
    checks: [
      check({ id: "account.key", group: "account", message: "Key yt-0123456789ab works" }),
      check({
        id: "agent.codex",
        group: "tools",
        status: "warn",
        message: "Codex needs an update",
        hint: "Open Codex and update",
        agent: "codex",
        setup: { connection: "outdated", outdated: "models" },
      }),
      check({
        id: "agent.pi",
        status: "fail",
        message: "broken",
        setup: { connection: "broken-file", outdated: null },
      }),
      check({
        id: "agent.kilo",
        message: "connected",
        setup: { connection: "outdated", outdated: "key" },
      }),
      check({
        id: "agent.grok",
        status: "warn",
        message: "old",
        setup: { connection: "outdated", outdated: null },
      }),
    ],
  };

  it("writes the header, one line per check and its hint, masking keys", () => {
    expect(doctorReportText(report, labels)).toBe(
      [
        "YUT diagnostics report",
        "yut version: 1.4.2",
        "Gateway: gw.example",
        "",
        "[ok] account.key: Key yt-[redacted] works",
        "[warn] agent.codex (outdated:models): Codex needs an update",
        "    Open Codex and update",
        "[fail] agent.pi (broken-file): broken",
        "[ok] agent.kilo: connected",
        "[warn] agent.grok (outdated): old",
      ].join("\n"),
    );
  });

  it("ends after the header for a report without checks", () => {
    expect(doctorReportText({ ...report, checks: [] }, labels)).toBe(
      "YUT diagnostics report\nyut version: 1.4.2\nGateway: gw.example\n",
    );
  });

  it("counts the checks by status", () => {
    expect(checkCounts(report.checks)).toEqual({ ok: 2, warn: 2, fail: 1 });
    expect(checkCounts([])).toEqual({ ok: 0, warn: 0, fail: 0 });
  });
});
