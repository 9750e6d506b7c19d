import { createRoot } from "react-dom/client";
import type { CliApi } from "../../client/api";
import { ShellError } from "../../client/errors";
import type {
  Agent,
  DoctorReport,
  InstallEvent,
  Overview,
  Route,
  SpeedReport,
} from "../../client/records";
import "../../styles/index.css";
import { pageLanguage } from "../../messages/language";
import { setPageLocale } from "../../messages/lookup";
import { createBridge } from "../../platform/bridge";
import { pageStorage } from "../../platform/facts";
import { detachedIpc } from "../../platform/ipc";
import { createApp } from "../../state/app";
import type { SettingsSection } from "../../state/appState";
import { windowCache } from "../../state/loader";
import { createUpdateController } from "../../state/update";
import { agent, account, overview as makeOverview, sessionList } from "../../state/testing";
import { PopoverApp } from "../../popover/PopoverApp";
import { createSignOutStore } from "../../settings/signOut";
import { MainApp } from "../MainApp";
import { PageRoot } from "../PageRoot";
import { installScrollMarker } from "../scrollMarker";
import { applyTheme } from "../theme";
import { layoutIssues } from "./layoutIssues";

const route = {
  id: "r-team",
  name: "Team relay with a rather long name",
  host: "relay.team-gateway.example.com",
  source: "manual",
};
const both = {
  surfaces: ["desktop", "cli"],
  appPath: "C:\\Users\\ann\\AppData\\Local\\Programs\\Codex\\Codex.exe",
  installs: [
    {
      surface: "app" as const,
      installed: false,
      way: "handoff" as const,
      removal: "trash" as const,
    },
    {
      surface: "cli" as const,
      installed: true,
      way: "command" as const,
      removal: "command" as const,
    },
  ],
};

const agents: Agent[] = [
  agent({
    id: "claude-desktop",
    name: "Claude Desktop",
    surfaces: ["desktop"],
    connection: "connected",
    appPath: "/Applications/Claude.app",
    configFile: "/Users/ann/Library/Application Support/Claude/claude_desktop_config.json",
    bundledCode: { version: "2.1.4", state: "stuck" },
  }),
  agent({
    id: "claude-code",
    name: "Claude Code",
    connection: "overridden",
    configFile: "/home/ann/.claude/settings.json",
  }),
  agent({
    id: "codex",
    name: "Codex",
    connection: "connected",
    ...both,
    appPath: null,
    configFile: "/home/ann/.codex/config.toml",
    defaultModel: "gpt-5-codex",
    modelSelectable: true,
    routes: [route],
    versions: [{ surface: "cli", check: "update-available", latest: "0.96.0", fresh: true }],
  }),
  agent({ id: "copilot", name: "GitHub Copilot", connection: "available" }),
  agent({
    id: "opencode",
    name: "OpenCode",
    connection: "outdated",
    outdated: "route",
    routeId: "r-gone",
    configFile: "/home/ann/.config/opencode/opencode.json",
  }),
  agent({
    id: "qwen",
    name: "Qwen Code",
    connection: "available",
    mode: "launch",
    routes: [route],
    routeId: "r-team",
  }),
  agent({ id: "workbuddy", name: "WorkBuddy", surfaces: ["desktop"], connection: "standby" }),
  agent({
    id: "grok",
    name: "Grok",
    connection: "absent",
    installed: false,
    installable: true,
    installs: [{ surface: "app", installed: false, way: "handoff", removal: "trash" }],
  }),
  agent({ id: "hermes", name: "Hermes", connection: "absent", installed: false }),
  agent({ id: "kilo", name: "Kilo Code", connection: "absent", installed: false }),
  agent({ id: "pi", name: "Pi", connection: "unsupported", installed: false }),
  agent({
    id: "zed-agent",
    name: "Zed Agent",
    connection: "absent",
    installed: false,
    experimental: true,
  }),
];

// The diagnostics, models and speed results of the views' layout check: long texts and ids, a
// family larger than its first rows, every kind of speed figure.
const DOCTOR_REPORT: DoctorReport = {
  version: "1.12.0",
  gateway: "gateway.yut.invalid",
  checks: [
    { id: "account.key", group: "account", status: "ok", message: "API key yt-abc…wxyz is valid." },
    {
      id: "account.env",
      group: "account",
      status: "warn",
      message:
        "YUT_API_KEY=yt-averyveryveryveryveryveryverylongkeywithoutanyspaces is set and takes precedence over the saved sign-in.",
    },
    {
      id: "agent.opencode",
      group: "tools",
      status: "warn",
      message: "OpenCode needs attention.",
      hint: "Repair the connection from the agent's page.",
      agent: "opencode",
      setup: { connection: "outdated", outdated: "models" },
    },
    {
      id: "agent.claude-code",
      group: "tools",
      status: "fail",
      message: "Claude Code is not working.",
      hint: "Repair the connection from the agent's page.",
      agent: "claude-code",
      setup: { connection: "broken-file", outdated: null },
    },
    { id: "home.writable", group: "other", status: "ok", message: "/home/ann/.yut is writable." },
  ],
};

const MODELS = [
  "claude-sonnet-4-5",
  "claude-opus-4-1-20250805-with-a-very-long-model-identifier",
  "gpt-5",
  "gpt-5-codex",
  "gpt-5-mini",
  "gpt-5-nano",
  "gpt-4.1",
  "gpt-4.1-mini",
  "gpt-4o",
  "gemini-2.5-pro",
  "deepseek-v3.1",
  "glm-4.6",
];

const SPEED_REPORT: SpeedReport = {
  connectMs: 84,
  results: [
    { model: "claude-sonnet-4-5", ok: true, ttftMs: 612, totalMs: 3100, tokensPerSecond: 82.4 },
    { model: "gpt-5", ok: true, ttftMs: 1430, totalMs: 5200, tokensPerSecond: 7.5 },
    {
      model: "glm-4.6",
      ok: false,
      error: {
        code: "YUT_RATE_LIMITED",
        message: "The gateway is limiting requests.",
        status: 429,
      },
      ttftMs: null,
      totalMs: null,
      tokensPerSecond: null,
    },
  ],
};
// The popover at its widest: eleven installed agents in every kind of row, long folders and titles.
const LONG = "/home/annabelle-fitzgerald-montgomery/projects/customer-portal-with-a-long-name";
const popoverAgents: Agent[] = [
  agent({
    id: "claude-desktop",
    name: "Claude Desktop",
    surfaces: ["desktop", "cli"],
    appPath: "/Applications/Claude.app",
    cliVersion: "2.1.4",
    connection: "connected",
  }),
  agent({ id: "claude-code", name: "Claude Code", connection: "connected" }),
  agent({ id: "codex", name: "Codex", connection: "outdated" }),
  agent({ id: "copilot", name: "GitHub Copilot", connection: "available" }),
  agent({ id: "grok", name: "Grok", connection: "foreign" }),
  agent({ id: "hermes", name: "Hermes", connection: "broken-file" }),
  agent({ id: "kilo", name: "Kilo Code", connection: "connected-edited" }),
  agent({ id: "opencode", name: "OpenCode", connection: "standby" }),
  agent({ id: "pi", name: "Pi", connection: "unreadable" }),
  agent({ id: "qwen", name: "Qwen Code", connection: "available", mode: "launch" }),
  agent({
    id: "workbuddy",
    name: "WorkBuddy",
    surfaces: ["desktop"],
    appPath: "/Applications/WorkBuddy.app",
    cliVersion: null,
    connection: "standby",
  }),
];
const popoverRecents = [
  { agent: "claude-code", dir: `${LONG}-and-more-words-after-it`, at: Date.now() - 60_000 },
  {
    agent: "claude-code",
    dir: "C:\\Users\\ann\\source\\repos\\inventory-service-backend",
    at: Date.now() - 3_600_000,
  },
  { agent: "claude-code", dir: "/srv/x", at: Date.now() - 7_200_000 },
  {
    agent: "codex",
    dir: `${LONG}/packages/a-deeply-nested-workspace-package`,
    at: Date.now() - 90_000,
  },
  { agent: "claude-desktop", dir: "/home/ann/notes", at: Date.now() - 120_000 },
];
const popoverSessions = sessionList("claude-code", [
  {
    id: "s1",
    dir: `${LONG}-and-more-words-after-it`,
    title:
      "Work out why the invoice totals drift by a cent when the currency conversion runs twice",
  },
]);

function banner(kind: string | null): Partial<Overview> {
  switch (kind) {
    case "signed-out":
      return { account: null };
    case "rejected":
      return { account: account({ check: "rejected" }) };
    case "offline":
      return { account: account({ check: "unverified" }) };
    case "expiring":
      return { account: account({ daysLeft: 3 }) };
    case "low-balance":
      return { account: account({ balance: 0.42 }) };
    default:
      return { account: account({ balance: 1234.56 }) };
  }
}

const routes: Route[] = [
  {
    id: "yut",
    name: "YutAI",
    source: "builtin",
    protocols: ["anthropic", "responses", "chat"],
    baseUrl: "https://gw.example",
  },
  {
    id: "r-relay",
    name: "Relay with a rather long name for the row",
    source: "manual",
    protocols: ["anthropic", "responses", "chat"],
    baseUrl: "https://relay.example.com/some/longer/path/v1",
  },
];

const HOUR = 3_600_000;

/** The agent page's reads, answered with one agent's worth of data. */
const replies: Record<string, (agentId: string) => unknown> = {
  sessions: (agentId) => ({
    agent: agentId,
    supported: true,
    deletable: true,
    line: "yut",
    sessions: [
      {
        id: "s1",
        dir: "/home/ann/projects/checkout-service-with-a-long-name",
        title: "Fix the rounding of the checkout total when a coupon and a gift card are combined",
        updatedAt: new Date(Date.now() - 2 * HOUR).toISOString(),
        branch: "feature/checkout-rounding-with-coupons",
        blocked: null,
        action: "resume",
      },
      {
        id: "s2",
        dir: "/home/ann/projects/web-console",
        title: null,
        updatedAt: new Date(Date.now() - 30 * HOUR).toISOString(),
        branch: null,
        blocked: "missing-dir",
        action: "resume",
      },
    ],
  }),
  config: () => ({
    file: "/home/ann/.codex/config.toml",
    state: "edited",
    items: [
      {
        key: "model_providers.yut.base_url",
        value: "https://gateway.yut.example.com/v1/responses/with/a/long/path",
        current: null,
        group: "gateway",
        purpose: { text: "Sends requests to this address." },
        state: "edited",
      },
    ],
    ownedFiles: [],
    kept: ["model_reasoning_effort"],
    backup: "/home/ann/.codex/config.toml.before-yut",
    outdated: null,
    changes: [],
    models: null,
    fields: [
      {
        key: "approval",
        label: "Approval policy",
        description: "When the agent asks before running a command in the workspace.",
        applies: "new-session",
        value: "never",
        resolved: null,
        editable: true,
        reason: null,
        options: [
          {
            value: "ask",
            label: "Ask every time",
            supported: true,
            reason: null,
            note: null,
            risk: "",
          },
          {
            value: "never",
            label: "Never ask",
            supported: true,
            reason: null,
            note: null,
            risk: "high",
          },
        ],
      },
    ],
  }),
  preview: () => ({
    file: "/home/ann/.claude/settings.json",
    exists: true,
    replaces: [
      {
        key: "env.ANTHROPIC_BASE_URL",
        value: "https://gateway.yut.example.com/anthropic/with/a/long/path",
        group: "gateway",
        purpose: { text: "Sends requests to this address." },
      },
    ],
    writes: [],
    ownedFiles: [],
  }),
  versions: () => ({ surfaces: [] }),
};

let installListener: ((event: InstallEvent) => void) | null = null;
const commits: number[] = [];

export function mount(query: URLSearchParams): void {
  const root = document.documentElement;
  root.setAttribute("data-platform", query.get("platform") ?? "windows");
  const platform = query.get("platform") === "macos" ? "macos" : "windows";
  const language = pageLanguage(pageStorage, navigator.language);
  const bridge = createBridge({
    ipc: detachedIpc(),
    userAgent: platform === "macos" ? "Macintosh" : "Windows",
    storage: pageStorage,
  });
  setPageLocale({ language: language.language, platform });
  root.lang = language.language;
  applyTheme();
  if (root.getAttribute("data-platform") === "windows") installScrollMarker();
  const screen = query.get("screen") ?? "ready";
  const popover = query.get("window") === "popover";
  const shown = makeOverview({
    ...(popover ? { agents: popoverAgents, recents: popoverRecents } : { agents }),
    ...banner(query.get("banner")),
  });
  const api = new Proxy({} as CliApi, {
    get: (_target, method) => (agentId: string, listener?: unknown) => {
      if (method === "install" && typeof listener === "function") {
        // The flood's run never ends; its events come from the bench.
        installListener = listener as (event: InstallEvent) => void;
        return new Promise(() => undefined);
      }
      if (method === "routes") return Promise.resolve(routes);
      if (method === "doctor") return Promise.resolve(DOCTOR_REPORT);
      if (method === "models") return Promise.resolve(MODELS);
      if (method === "speedtest") return Promise.resolve(SPEED_REPORT);
      if (popover && method === "sessions") return Promise.resolve(popoverSessions);
      const reply = typeof method === "string" ? replies[method] : undefined;
      if (reply !== undefined) return Promise.resolve(reply(agentId));
      if (method !== "overview") return Promise.reject(new Error("not in the harness"));
      if (screen === "loading") return new Promise(() => undefined);
      if (screen === "failed") {
        return Promise.reject(
          new ShellError({
            kind: "exit",
            code: 3,
            stderr: "yut: cannot read the data folder\n(os error 13)",
          }),
        );
      }
      return Promise.resolve(shown);
    },
  });
  if (query.get("doctor") !== null) {
    windowCache.entries.set("doctor", {
      value: {
        version: "1",
        gateway: "gw",
        checks: [
          { id: "a", group: "tools", status: "warn", message: "" },
          { id: "b", group: "tools", status: "fail", message: "" },
          { id: "c", group: "tools", status: "fail", message: "" },
        ],
      },
      at: Date.now(),
    });
  }
  const app = createApp(api);
  void app.actions.refresh().then(() => {
    // The popover's project list opens on a click only.
    if (query.get("expand") !== null) {
      setTimeout(() => {
        document.querySelector<HTMLElement>('[aria-controls="choices-claude-code"]')?.click();
      }, 0);
    }
  });
  const section = query.get("settings");
  if (section !== null) app.actions.openSettings(section as SettingsSection);
  const selected = query.get("agent");
  if (selected !== null) app.actions.select(selected);
  const view = query.get("view");
  if (view === "doctor" || view === "models" || view === "usage" || view === "login") {
    app.actions.show(view);
    if (view === "models") void app.speed.run({ kind: "default" });
  }
  if (query.get("toast") !== null) {
    app.actions.toast({ tone: "success", message: "Codex is connected to YutAI.", lasting: true });
    app.actions.toast({
      tone: "warning",
      message: "Claude Code keeps its own sessions; restart it to pick up the change.",
      lasting: true,
      action: { label: "Undo", run: () => undefined },
    });
  }
  const element = document.getElementById("root");
  if (element === null) return;
  createRoot(element).render(
    <PageRoot
      page={{ bridge, language, updates: createUpdateController(bridge.updater) }}
      app={app}
      openLink={() => undefined}
    >
      {popover ? <PopoverApp /> : <MainApp signOutRun={createSignOutStore()} />}
    </PageRoot>,
  );
  if (query.get("bench") === "flood") {
    // Every commit that changes the page's elements is one batch of mutations.
    new MutationObserver(() => commits.push(performance.now())).observe(element, {
      subtree: true,
      childList: true,
      characterData: true,
      attributes: true,
    });
    void runFlood();
  }
  if (query.get("check") !== null) {
    // Once the fonts are in and the view has settled, the findings go into the page for the checker.
    void document.fonts.ready.then(() =>
      setTimeout(() => {
        const report = document.createElement("pre");
        report.id = "layout-check";
        report.textContent = JSON.stringify(layoutIssues(element));
        document.body.append(report);
      }, 300),
    );
  }
}

/** Starts an install on the shown agent, then floods its log and writes the figures into the page. */
async function runFlood(): Promise<void> {
  const wait = (ms: number) => new Promise((done) => setTimeout(done, ms));
  let button: HTMLButtonElement | undefined;
  while (button === undefined) {
    await wait(50);
    button = Array.from(document.querySelectorAll<HTMLButtonElement>(".missing button"))[0];
  }
  button.click();
  while (installListener === null) await wait(10);
  const { flood } = await import("./flood");
  const result = await flood(installListener, commits);
  result.line = document.querySelector(".install__hint")?.textContent ?? "";
  const report = document.createElement("pre");
  report.id = "bench-result";
  report.textContent = JSON.stringify(result);
  document.body.append(report);
}
