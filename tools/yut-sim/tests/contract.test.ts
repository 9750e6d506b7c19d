// Every call of the front end's table of calls, run against the built double and read by the
// front end's own client: each reply must have every field the front end reads.
import { readFileSync } from "node:fs";
import { beforeEach, describe, expect, it } from "vitest";
import type { CliApi } from "../../../ui/src/client/api";
import { parseRememberedOverview } from "../../../ui/src/client/envelope";
import type { InstallEvent, LoginEvent, Overview } from "../../../ui/src/client/records";
import { AGENT_IDS } from "../../../ui/src/messages/families";
import { useSandbox } from "./harness";
import * as shapes from "./shapes";

const KEY = "yt-Contract8Tests4Key2Ab9Zq";

const use = useSandbox();

const projectDir = () => use.sandbox.path("sim", "projects", "shop-api");

type Case = [string, (api: CliApi) => Promise<unknown>, Parameters<typeof shapes.problems>[0]];

const plainCalls: Case[] = [
  ["overview", (api) => api.overview(), shapes.overview],
  ["connect to the gateway", (api) => api.connect("claude-desktop"), shapes.record({})],
  ["connect on a route", (api) => api.connect("opencode", "r-local-llm"), shapes.record({})],
  [
    "connect back to its own settings",
    (api) => api.connect("claude-code", "own"),
    shapes.record({}),
  ],
  ["routes", (api) => api.routes(), shapes.list(shapes.route)],
  [
    "addRoute",
    (api) =>
      api.addRoute(
        {
          protocols: ["anthropic", "chat"],
          name: "Team proxy",
          url: "https://llm.team.invalid/v1",
          models: [
            { name: "team-large", longContext: true },
            { name: "team-small", longContext: false },
          ],
        },
        "sk-team-0123456789",
      ),
    shapes.record({}),
  ],
  [
    "removeRoute of an unused route",
    async (api) => {
      await api.connect("kilo", "yut");
      return api.removeRoute("r-local-llm");
    },
    shapes.record({}),
  ],
  [
    "fetchRouteModels",
    (api) => api.fetchRouteModels("http://127.0.0.1:8080/v1", "sk-local-0123456789"),
    shapes.list(shapes.text),
  ],
  [
    "setRouteDefault to a route",
    (api) => api.setRouteDefault("kilo", "r-local-llm"),
    shapes.record({}),
  ],
  ["setRouteDefault back to the gateway", (api) => api.setRouteDefault("kilo"), shapes.record({})],
  ["disconnect", (api) => api.disconnect("claude-code"), shapes.disconnectResult],
  ["preview", (api) => api.preview("claude-desktop"), shapes.preview],
  ["preview of a launch agent", (api) => api.preview("copilot"), shapes.preview],
  ["config", (api) => api.config("codex"), shapes.agentConfig],
  ["config of an edited file", (api) => api.config("kilo"), shapes.agentConfig],
  ["set a model", (api) => api.set("claude-code", "model", "claude-opus-4-1"), shapes.setResult],
  [
    "set a field, dry run",
    (api) => api.set("codex", "sandbox", "danger-full-access", true),
    shapes.setResult,
  ],
  [
    "open",
    (api) => api.open("claude-code", { dir: projectDir(), surface: "cli" }),
    shapes.record({}),
  ],
  [
    "open a session",
    (api) =>
      api.open("claude-code", {
        dir: projectDir(),
        session: "4f1c2a9e-0b7d-4e51-9c3a-2d8f6b1e7a10",
      }),
    shapes.record({}),
  ],
  ["sessions", (api) => api.sessions("claude-code", { limit: 200 }), shapes.sessionList],
  [
    "sessions of an agent that cannot list them",
    (api) => api.sessions("qwen", { limit: 200 }),
    shapes.sessionList,
  ],
  [
    "deleteSessions",
    (api) =>
      api.deleteSessions("claude-code", [
        { id: "4f1c2a9e-0b7d-4e51-9c3a-2d8f6b1e7a10", dir: projectDir() },
        { id: "8a2d5c71-3e94-4b0f-a6d2-91c7e5f0b384", dir: projectDir() },
        { id: "no-such-session", dir: projectDir() },
      ]),
    shapes.deleteSessionsResult,
  ],
  ["doctor", (api) => api.doctor(), shapes.doctorReport],
  ["models", (api) => api.models(), shapes.list(shapes.text)],
  ["speedtest of the default models", (api) => api.speedtest([], 85_000), shapes.speedReport],
  ["speedtest of one model", (api) => api.speedtest(["gpt-5-mini"], 55_000), shapes.speedReport],
  [
    "speedtest of models that cannot be measured",
    (api) => api.speedtest(["glm-4.6", "kimi-k2-0905", "no-such-model"], 85_000),
    shapes.speedReport,
  ],
  ["versions", (api) => api.versions("codex"), shapes.versionsReply],
  ["loginWithKey", (api) => api.loginWithKey(KEY), shapes.loginResult],
  ["logout", (api) => api.logout(), shapes.record({})],
];

describe("every plain call", () => {
  it.each(plainCalls)("%s gives a reply the front end reads", async (_name, call, shape) => {
    expect(shapes.problems(shape, await call(use.api))).toEqual([]);
  });
});

describe("streamed calls", () => {
  const events: InstallEvent[] = [];
  beforeEach(() => {
    events.length = 0;
  });

  function checkEvents() {
    expect(events.flatMap((event) => shapes.problems(shapes.installEvent, event))).toEqual([]);
    expect(events.at(-1)).toMatchObject({ type: "finished", ok: true });
  }

  it.each([
    ["a command-line agent", "qwen", undefined, null],
    ["a desktop agent through its installer", "workbuddy", undefined, "installer"],
    ["an app that is unpacked and revealed", "codex", "app" as const, "app"],
  ])(
    "install of %s streams download progress up to the whole size",
    async (_name, agent, surface, handoff) => {
      const result = await use.api.install(agent, (event) => events.push(event), surface);
      expect(shapes.problems(shapes.installResult, result)).toEqual([]);
      expect(result).toMatchObject({ ok: true, handoff });
      checkEvents();
      const progress = events.filter((event) => event.type === "progress");
      const received = progress.map((event) => event.received);
      expect(received).toEqual([...received].sort((a, b) => a - b));
      expect(progress.at(-1)).toMatchObject({ received: progress.at(-1)?.total });
    },
  );

  it("install of an agent offered only as a page hands over to it", async () => {
    const result = await use.api.install("hermes", (event) => events.push(event));
    expect(result).toEqual({ ok: true, exitCode: null, handoff: "page" });
  });

  it("prepare fetches the component and reports its stages", async () => {
    const result = await use.api.prepare("claude-desktop", (event) => events.push(event));
    expect(shapes.problems(shapes.prepareResult, result)).toEqual([]);
    checkEvents();
    const stages = events.flatMap((event) => (event.type === "stage" ? [event.stage] : []));
    expect(stages).toEqual(["download", "check", "unpack", "verify"]);
  });

  it("uninstall releases the connection of a connected agent", async () => {
    const result = await use.api.uninstall("claude-code", (event) => events.push(event));
    expect(shapes.problems(shapes.uninstallResult, result)).toEqual([]);
    expect(result).toMatchObject({ ok: true, disconnected: true, handoff: null });
    checkEvents();
  });

  it("uninstall of an app removed in the system settings hands over", async () => {
    await use.api.install("workbuddy", () => {});
    const result = await use.api.uninstall("workbuddy", (event) => events.push(event), "app");
    expect(result).toMatchObject({ ok: true, handoff: "settings" });
  });

  it("the browser sign-in reports the address to open, then signs in", async () => {
    const logins: LoginEvent[] = [];
    await use.api.logout();
    const result = await use.api.loginWithBrowser((event) => logins.push(event));
    expect(shapes.problems(shapes.loginResult, result)).toEqual([]);
    expect(logins).toHaveLength(1);
    expect(shapes.problems(shapes.loginEvent, logins[0])).toEqual([]);
    expect(logins[0]?.url).toMatch(/^https:\/\//);
    expect((await use.api.overview()).account).not.toBeNull();
  });
});

describe("the overview", () => {
  it("lists the eleven agents with a spread of connection states", async () => {
    const data: Overview = await use.api.overview();
    expect(data.agents.map((agent) => agent.id)).toEqual([...AGENT_IDS]);
    const states = new Set(data.agents.map((agent) => agent.connection));
    for (const state of [
      "absent",
      "available",
      "connected",
      "connected-edited",
      "foreign",
      "standby",
      "outdated",
      "unreadable",
    ]) {
      expect(states).toContain(state);
    }
    // An agent that uses the gateway only when opened from YUT, and one connected on its own by
    // the command line whose file holds the gateway.
    const kinds = data.agents.map((agent) => `${agent.connection}/${agent.mode}`);
    expect(kinds).toEqual(
      expect.arrayContaining(["available/launch", "available/persistent", "foreign/persistent"]),
    );
    expect(data.account).not.toBeNull();
    expect(data.recents.length).toBeGreaterThan(0);
  });

  it("is remembered in the cache as the whole standard output of the run", async () => {
    const live = await use.api.overview();
    const cached = readFileSync(use.sandbox.path("cache", "desktop-overview.json"), "utf8");
    expect(parseRememberedOverview(cached)).toEqual(live);
  });

  it("speaks the language of YUT_LANG", async () => {
    const zh = await use.sandbox.api({ lang: "zh" }).overview();
    const en = await use.sandbox.api({ lang: "en" }).overview();
    const problem = (data: Overview) =>
      data.agents.find((agent) => agent.id === "pi")?.problem?.message;
    expect(problem(zh)).toMatch(/[\u4e00-\u9fff]/);
    expect(problem(en)).toBe("The configuration of Pi cannot be read.");
  });
});

describe("the version probe", () => {
  // As the shell reads it: the last word of the first non-blank line, without leading "v"s.
  const SEMVER = /^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$/;

  it("prints a semantic version and exits with 0", async () => {
    const output = await use.sandbox.run(["--version"]);
    expect(output.code).toBe(0);
    const first = output.stdout.split("\n").find((line) => line.trim() !== "") ?? "";
    const word = first.trim().split(/\s+/).at(-1)?.replace(/^v+/, "") ?? "";
    expect(word).toMatch(SEMVER);
    expect(word).toBe((await use.api.overview()).version);
  });
});
