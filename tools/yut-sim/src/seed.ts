// The state of a first run: a spread of the connection states a person meets over the eleven
// agents, with their configuration files, recent projects and a saved sign-in written to disk.
import { existsSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { configPath } from "./agents";
import { AGENTS, agentSpec } from "./catalog";
import type { Context } from "./context";
import { writeFileAtomic, writeJson } from "./files";
import { writeAgentConfig } from "./settings";
import { blank, type AgentState, type SessionState, type State } from "./state";

const HOUR = 3_600_000;
const DAY = 24 * HOUR;
const SEED_KEY = "yt-sim4Qm8Vx2Lr7Tn5Kp9Wd3Hb6";

function session(
  id: string,
  dir: string,
  title: string | null,
  ageMs: number,
  extra: Partial<SessionState> = {},
): SessionState {
  const updatedAt = new Date(Date.now() - ageMs).toISOString();
  return { id, dir, title, updatedAt, branch: "main", fork: false, active: false, ...extra };
}

export function seedState(ctx: Context): State {
  const project = (name: string) => join(ctx.paths.projectsDir, name);
  for (const name of ["shop-api", "web-console", "notes"]) {
    mkdirSync(project(name), { recursive: true });
  }
  const agents: Record<string, AgentState> = {};
  for (const profile of AGENTS) agents[profile.id] = blank(profile);
  const set = (id: string, change: Partial<AgentState>) => {
    const agent = agents[id];
    if (agent !== undefined) Object.assign(agent, change);
  };
  set("claude-desktop", {
    connection: "available",
    versions: { app: "1.0.1768" },
    ownSettings: true,
    bundledCode: { version: "2.1.4", state: "stuck" },
  });
  set("claude-code", {
    connection: "connected",
    versions: { cli: "2.0.76" },
    standby: true,
    ownSettings: true,
    defaultModel: "claude-sonnet-4-5",
    preferences: { permissions: "accept-edits" },
    sessions: [
      session(
        "4f1c2a9e-0b7d-4e51-9c3a-2d8f6b1e7a10",
        project("shop-api"),
        "Fix the checkout total rounding",
        2 * HOUR,
      ),
      session(
        "8a2d5c71-3e94-4b0f-a6d2-91c7e5f0b384",
        project("shop-api"),
        "Add pagination to the orders endpoint",
        3 * DAY,
        { branch: "feature/orders-paging" },
      ),
      session(
        "c03e9b5d-71a2-4d8e-8f14-6b2a0c9d5e73",
        project("web-console"),
        "Why does the login form flicker?",
        26 * HOUR,
        { active: true },
      ),
      session(
        "e7b41f08-9c5d-42a3-b1e6-0f8d7a3c2915",
        project("old-prototype"),
        "Sketch the data model",
        40 * DAY,
        { branch: null },
      ),
    ],
  });
  set("codex", {
    connection: "outdated",
    versions: { cli: "0.95.0" },
    defaultModel: "gpt-5-codex",
    outdated: "models",
    stale: ["cli"],
    preferences: { sandbox: "workspace-write" },
    sessions: [
      session(
        "rollout-2026-12-15T09-12-44-1b2c",
        project("notes"),
        "Summarise the meeting notes",
        20 * HOUR,
        { fork: true },
      ),
      session("rollout-2026-12-11T17-40-02-9f3e", project("shop-api"), null, 5 * DAY),
    ],
  });
  // Copilot leaves its settings alone and uses the gateway when opened from YUT; Grok was
  // connected by the command line on its own.
  set("copilot", { connection: "available", versions: { cli: "0.0.388" } });
  set("grok", { connection: "foreign", versions: { cli: "1.2.4" }, defaultModel: "gpt-5" });
  set("kilo", {
    connection: "connected-edited",
    versions: { cli: "0.18.1" },
    routeId: "r-local-llm",
    defaultModel: "qwen3-coder-30b",
    sessions: [
      session("kilo-20261214-0831", project("web-console"), "Tidy the CSS tokens", 2 * DAY),
    ],
  });
  set("opencode", { connection: "standby", versions: { cli: "1.0.142" }, ownSettings: true });
  set("pi", { connection: "unreadable", versions: { cli: "0.27.5" } });
  const state: State = {
    agents,
    routes: [
      {
        id: "r-local-llm",
        name: "Local LLM",
        protocols: ["chat"],
        baseUrl: "http://127.0.0.1:8080/v1",
        key: "sk-local-5f2a9c7e1b3d",
        models: ["qwen3-coder-30b"],
        longContext: [],
      },
    ],
    account: {
      check: "ok",
      daysLeft: 83,
      balance: 42.18,
      unlimited: false,
      keyAvailable: 15,
      keyUsed: 5.37,
    },
  };
  writeSeedFiles(ctx, state);
  return state;
}

function writeSeedFiles(ctx: Context, state: State): void {
  const paths = ctx.paths;
  // A first run starts signed in, as after a sign-in on the command line.
  if (!existsSync(paths.credentials)) {
    writeJson(paths.credentials, {
      key: SEED_KEY,
      name: "Laptop",
      savedAt: new Date().toISOString(),
    });
  }
  for (const profile of AGENTS) {
    const agent = state.agents[profile.id];
    if (agent !== undefined) writeAgentConfig(ctx, state, profile, agent);
  }
  // Kilo Code's file was edited by hand after it was connected; Pi's was left half written.
  const kilo = configPath(ctx, agentSpec("kilo")!);
  if (kilo !== null) {
    writeJson(kilo, {
      baseUrl: "http://127.0.0.1:8080/v1",
      apiKey: "sk-local-5f2a9c7e1b3d",
      model: "qwen3-coder-30b-hand-edited",
    });
  }
  const pi = configPath(ctx, agentSpec("pi")!);
  if (pi !== null) writeFileAtomic(pi, '{ "providers": { "yut": { "baseUrl": ');
  if (!existsSync(paths.recents)) {
    const now = Date.now();
    writeJson(paths.recents, [
      { agent: "claude-code", dir: join(paths.projectsDir, "shop-api"), at: now - 2 * HOUR },
      { agent: "codex", dir: join(paths.projectsDir, "notes"), at: now - 20 * HOUR },
      { agent: "claude-code", dir: join(paths.projectsDir, "web-console"), at: now - 26 * HOUR },
      { agent: "claude-desktop", dir: null, at: now - 3 * DAY },
    ]);
  }
}
