import type { DoctorCheck, DoctorReport, Overview } from "../client/records";
import { appReducer, initialAppState, type AppEvent, type AppState } from "../state/appState";
import type { LoadState } from "../state/loader";
import { agent, overview } from "../state/testing";
import { doctorView, fixRequest, fixState, setupTag, type DoctorInput } from "./doctorView";

const NOW = 1_000_000_000_000;

function stateOf(shown: Overview, ...events: AppEvent[]): AppState {
  return [
    { type: "overview", event: { type: "loaded", overview: shown } } as AppEvent,
    ...events,
  ].reduce(appReducer, initialAppState);
}

const agents = [
  agent({ id: "codex", connection: "broken-file" }),
  agent({ id: "pi", connection: "broken-file" }),
  agent({ id: "kilo", connection: "broken-file" }),
  agent({ id: "grok", connection: "unsupported" }),
];
// codex is connecting, pi has a failed operation left on its page.
const STATE = stateOf(
  overview({ agents }),
  { type: "operation", agent: "codex", event: "connect" },
  { type: "operation", agent: "pi", event: "connect" },
  { type: "operation", agent: "pi", event: "failed", error: "x" },
);

function check(fields: Partial<DoctorCheck> & { id: string }): DoctorCheck {
  return { group: "tools", status: "fail", message: "broken", ...fields };
}

describe("fix state", () => {
  it.each<[string, Partial<DoctorCheck>, string]>([
    ["a passing check", { status: "ok", agent: "kilo" }, "hidden"],
    ["a check of no agent", {}, "hidden"],
    ["an agent not in the overview", { agent: "hermes" }, "hidden"],
    ["an agent connecting", { agent: "codex" }, "busy"],
    ["an agent with a failed operation", { agent: "pi" }, "disabled"],
    ["an agent whose connection allows no connect", { agent: "grok" }, "disabled"],
    ["an idle broken agent", { status: "warn", agent: "kilo" }, "ready"],
  ])("%s", (_name, fields, expected) => {
    expect(fixState(check({ id: "c", ...fields }), STATE)).toBe(expected);
  });
});

describe("setup tag", () => {
  it.each<[Partial<DoctorCheck>, string | null]>([
    [
      { setup: { connection: "outdated", outdated: "models" } },
      "Config outdated · The model list or model details have changed",
    ],
    [{ setup: { connection: "outdated", outdated: null } }, "Config outdated"],
    [{ setup: { connection: "available", outdated: null } }, "Not connected"],
    [{ status: "ok", setup: { connection: "outdated", outdated: "key" } }, null],
    [{}, null],
    [{ setup: { connection: "teleported" as never, outdated: null } }, null],
  ])("%j", (fields, tag) => {
    expect(setupTag(check({ id: "c", ...fields }))).toBe(tag);
  });
});

describe("fix request", () => {
  const confirming = agent({
    id: "claude-code",
    connection: "broken-file",
    confirms: { connect: true, disconnect: false },
  });
  const routed = agent({ id: "opencode", connection: "broken-file", routeId: "r1" });
  const plain = agent({ id: "kilo", connection: "broken-file" });
  const signedIn = stateOf(overview({ agents: [confirming, routed, plain] }));
  const signedOut = stateOf(overview({ agents: [confirming, routed, plain], account: null }));

  it.each<[string, AppState, string, string]>([
    ["unknown agent", signedIn, "hermes", "none"],
    ["signed out, on the gateway", signedOut, "kilo", "sign-in"],
    ["signed out, on a custom route", signedOut, "opencode", "run"],
    ["an agent that confirms", signedIn, "claude-code", "intent"],
    ["an agent that does not", signedIn, "kilo", "run"],
  ])("%s", (_name, state, id, kind) => {
    expect(fixRequest(id, state).kind).toBe(kind);
  });

  it("confirms with the agent's own connect copy", () => {
    expect(fixRequest("claude-code", signedIn)).toMatchObject({
      kind: "intent",
      copy: { title: "main.dialog.claude-code.connect.title" },
    });
  });
});

describe("diagnostics page", () => {
  const report: DoctorReport = {
    version: "1.0.0",
    gateway: "gw",
    checks: [
      check({ id: "tools.node", group: "other", status: "ok", message: "node 20" }),
      check({
        id: "agent.kilo",
        agent: "kilo",
        hint: "Repair it",
        setup: { connection: "broken-file", outdated: null },
      }),
      check({
        id: "account.key",
        group: "account",
        status: "warn",
        message: "expiring: yt-0123456789abcdef",
        hint: "Replace yt-0123456789abcdef",
      }),
      check({ id: "agent.codex", agent: "codex", status: "fail" }),
    ],
  };
  const loaded = (value: DoctorReport, at = NOW - 120_000): LoadState<DoctorReport> => ({
    status: "ready",
    value,
    at,
  });

  function view(fields: Partial<DoctorInput> = {}) {
    return doctorView({
      report: loaded(report),
      state: STATE,
      fixFailure: null,
      now: NOW,
      ...fields,
    });
  }

  it("counts, groups in order and offers fixes", () => {
    const shown = view();
    expect(shown.header).toMatchObject({
      counts: [
        { status: "ok", text: "1 OK" },
        { status: "warn", text: "1 need attention" },
        { status: "fail", text: "2 failed" },
      ],
      checkedAt: "Last checked: 2 min ago",
      copy: { blocked: null },
      recheck: { label: "Check again", busy: false },
    });
    if (shown.content.kind !== "checks") throw new Error(shown.content.kind);
    expect(
      shown.content.sections.map((section) => [section.title, section.rows.map((row) => row.id)]),
    ).toEqual([
      ["Account and network", ["account.key"]],
      ["Connected apps", ["agent.kilo", "agent.codex"]],
      ["Other", ["tools.node"]],
    ]);
    expect(shown.content.sections[0]?.rows[0]).toMatchObject({
      message: "expiring: yt-[redacted]",
      hint: "Replace yt-[redacted]",
    });
    const [kilo, codex] = shown.content.sections[1]?.rows ?? [];
    expect(kilo).toMatchObject({
      icon: "warning",
      statusText: "Failed",
      hint: "Repair it",
      tag: "Config issue",
      failing: true,
      fix: { agent: "kilo", label: "Fix this item", busy: false, blocked: null },
    });
    expect(codex?.fix).toMatchObject({ label: "Fixing", busy: true });
  });

  it("shows only the OK pill and no fixes when every check passes", () => {
    const fine = { ...report, checks: [check({ id: "a", status: "ok", agent: "kilo" })] };
    const shown = view({ report: loaded(fine) });
    expect(shown.header.counts.map((pill) => pill.status)).toEqual(["ok"]);
    if (shown.content.kind !== "checks") throw new Error(shown.content.kind);
    expect(shown.content.sections[0]?.rows[0]?.fix).toBeNull();
  });

  it.each<[string, LoadState<DoctorReport>, Record<string, unknown>, Record<string, unknown>]>([
    [
      "first load",
      { status: "loading" },
      {
        counts: [],
        checkedAt: null,
        copy: { blocked: "Available once a check has finished" },
        recheck: { label: "Checking", busy: true },
      },
      { kind: "loading", status: "Checking" },
    ],
    [
      "reload keeps the report",
      { status: "reloading", value: report, at: NOW },
      { checkedAt: "Last checked: Just now", copy: { blocked: null }, recheck: { busy: true } },
      { kind: "checks" },
    ],
    [
      "failed",
      { status: "failed", error: "down" },
      { counts: [], copy: { blocked: "Available once a check has finished" } },
      { kind: "failed", failure: { message: "An unexpected error occurred.", detail: "down" } },
    ],
    [
      "no checks",
      { status: "ready", value: { ...report, checks: [] }, at: NOW },
      { counts: [] },
      {
        kind: "empty",
        title: "No results",
        action: "Check again",
        footnote: "The report does not include your full API key, so you can send it to support.",
      },
    ],
  ])("%s", (_name, state, header, content) => {
    const shown = view({ report: state });
    expect(shown.header).toMatchObject(header);
    expect(shown.content).toMatchObject(content);
  });

  it("names the agent a fix failed for", () => {
    expect(view({ fixFailure: { name: "Kilo Code", error: "down" } }).fixFailure).toEqual({
      title: "Kilo Code could not be fixed.",
      failure: { message: "An unexpected error occurred.", detail: "down" },
    });
  });
});
