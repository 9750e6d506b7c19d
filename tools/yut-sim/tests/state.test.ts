// Consecutive runs see each other's effects, and the files the application watches change.
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { describe, expect, it, vi } from "vitest";
import { YutError } from "../../../ui/src/client/errors";
import type { Agent } from "../../../ui/src/client/records";
import { useSandbox } from "./harness";

const use = useSandbox();

async function agent(id: string): Promise<Agent> {
  const found = (await use.api.overview()).agents.find((candidate) => candidate.id === id);
  if (found === undefined) throw new Error(`no agent ${id}`);
  return found;
}

async function refusal(run: Promise<unknown>): Promise<string> {
  const error = await run.then(
    () => undefined,
    (failure: unknown) => failure,
  );
  if (!(error instanceof YutError)) throw new Error(`expected a refusal, got ${String(error)}`);
  return error.code;
}

describe("connections", () => {
  it("taking over an agent connected by the command line keeps the gateway in its file", async () => {
    const before = await agent("grok");
    expect(before).toMatchObject({ connection: "foreign", mode: "persistent" });
    expect(readFileSync(before.configFile!, "utf8")).toContain("gateway.yut.invalid");
    await use.api.connect("grok");
    expect((await agent("grok")).connection).toBe("connected");
    expect(readFileSync(before.configFile!, "utf8")).toContain("gateway.yut.invalid");
  });

  it("connect rewrites the configuration file and the overview shows the agent connected", async () => {
    const before = await agent("claude-desktop");
    const file = before.configFile!;
    const ownText = readFileSync(file, "utf8");
    await use.api.connect("claude-desktop");
    const after = await agent("claude-desktop");
    expect(after).toMatchObject({
      connection: "connected",
      routeId: null,
      standby: true,
      restartRequired: true,
    });
    expect(readFileSync(file, "utf8")).toContain("gateway.yut.invalid");

    await use.api.disconnect("claude-desktop");
    expect((await agent("claude-desktop")).connection).toBe("available");
    expect(readFileSync(file, "utf8")).toBe(ownText);
  });

  it("connect on a route, then back to the agent's own settings", async () => {
    await use.api.connect("opencode", "r-local-llm");
    expect(await agent("opencode")).toMatchObject({
      connection: "connected",
      routeId: "r-local-llm",
    });
    await use.api.connect("opencode", "own");
    expect(await agent("opencode")).toMatchObject({ connection: "standby", routeId: null });
  });

  it.each([
    ["an agent that is not installed", () => use.api.connect("qwen"), "YUT_NOT_CONNECTABLE"],
    ["an unknown route", () => use.api.connect("claude-desktop", "r-nowhere"), "YUT_ROUTE_UNKNOWN"],
    [
      "an agent that is not connected",
      () => use.api.disconnect("claude-desktop"),
      "YUT_NOT_CONNECTED",
    ],
    ["an unknown agent", () => use.api.config("nobody"), "YUT_AGENT_UNKNOWN"],
    [
      "a model the gateway does not offer",
      () => use.api.set("claude-code", "model", "gpt-2"),
      "YUT_MODEL_UNKNOWN",
    ],
  ])("refuses %s", async (_name, run, code) => {
    expect(await refusal(run())).toBe(code);
  });

  it("connecting to the gateway needs a sign-in; a route does not", async () => {
    await use.api.logout();
    expect(await refusal(use.api.connect("claude-desktop"))).toBe("YUT_NOT_SIGNED_IN");
    await use.api.connect("opencode", "r-local-llm");
  });

  it.each([
    ["gone", "broken-file", () => null, "file-gone", undefined],
    [
      "rewritten by another program",
      "overridden",
      (text: string) => text.replace("https://gateway.yut.invalid", "https://elsewhere.invalid"),
      "intact",
      "edited",
    ],
    [
      "edited by hand",
      "connected-edited",
      (text: string) => text.replace('"claude-sonnet-4-5"', '"claude-opus-4-1"'),
      "edited",
      "edited",
    ],
    [
      "cut short by hand",
      "connected-edited",
      (text: string) => text.replace(/,\s*"ANTHROPIC_MODEL": "[^"]*"/, ""),
      "edited",
      "missing",
    ],
  ])(
    "a connected agent whose file is %s reads as %s until the file is put back",
    async (_name, connection, edit, state, itemState) => {
      const file = (await agent("claude-code")).configFile!;
      const original = readFileSync(file, "utf8");
      const edited = edit(original);
      if (edited === null) rmSync(file);
      else writeFileSync(file, edited);
      expect((await agent("claude-code")).connection).toBe(connection);
      const config = await use.api.config("claude-code");
      expect(config.state).toBe(state);
      const changed = config.items.filter((item) => item.state !== undefined);
      expect(changed.map((item) => item.state)).toEqual(itemState ? [itemState] : []);

      writeFileSync(file, original);
      expect((await agent("claude-code")).connection).toBe("connected");
    },
  );

  it.each([
    ["its own settings", "claude-desktop", "https://api.provider-one.invalid"],
    ["another program's settings", "claude-code", "https://elsewhere.invalid"],
  ])("the preview of a connection shows that it replaces %s", async (_name, id, url) => {
    const file = (await agent(id)).configFile!;
    const text = readFileSync(file, "utf8");
    writeFileSync(file, text.replace("https://gateway.yut.invalid", "https://elsewhere.invalid"));
    const preview = await use.api.preview(id);
    expect(preview.replaces.filter((entry) => entry.group === "gateway")).toEqual([
      expect.objectContaining({ value: url }),
    ]);
    expect(preview.writes.filter((entry) => entry.group === "gateway")).toEqual([
      expect.objectContaining({ value: "https://gateway.yut.invalid" }),
    ]);
  });

  it("repairing an agent whose file is gone writes it again", async () => {
    const file = (await agent("claude-code")).configFile!;
    rmSync(file);
    await use.api.connect("claude-code");
    expect((await agent("claude-code")).connection).toBe("connected");
    expect(existsSync(file)).toBe(true);
  });

  it("uninstalling an agent whose settings were rewritten elsewhere leaves its file alone", async () => {
    const file = (await agent("claude-code")).configFile!;
    const rewritten = readFileSync(file, "utf8").replace("gateway.yut.invalid", "other.invalid");
    writeFileSync(file, rewritten);
    const result = await use.api.uninstall("claude-code", () => {});
    expect(result).toMatchObject({ ok: true, disconnected: false });
    expect(readFileSync(file, "utf8")).toBe(rewritten);
  });

  it("a model change is written into the connected agent's file", async () => {
    await use.api.set("claude-code", "model", "claude-opus-4-1");
    expect((await agent("claude-code")).defaultModel).toBe("claude-opus-4-1");
    expect(readFileSync((await agent("claude-code")).configFile!, "utf8")).toContain(
      "claude-opus-4-1",
    );
  });
});

describe("sessions and projects", () => {
  const dir = () => use.sandbox.path("sim", "projects", "shop-api");

  it("delete-sessions removes them; a running one and an unknown one are reported", async () => {
    const before = await use.api.sessions("claude-code", { limit: 200 });
    const active = before.sessions.find((session) => session.title?.includes("flicker"))!;
    const result = await use.api.deleteSessions("claude-code", [
      { id: "4f1c2a9e-0b7d-4e51-9c3a-2d8f6b1e7a10", dir: dir() },
      { id: active.id, dir: active.dir },
      { id: "gone", dir: dir() },
    ]);
    expect(result.results.map((entry) => [entry.status, entry.reason])).toEqual([
      ["deleted", undefined],
      ["failed", "active"],
      ["not-found", undefined],
    ]);
    const after = await use.api.sessions("claude-code", { limit: 200 });
    expect(after.sessions).toHaveLength(before.sessions.length - 1);
  });

  it("a refusal set on a session is reported; without its command line nothing is deleted", async () => {
    await use.api.overview();
    const statePath = use.sandbox.path("sim", "state.json");
    const state = JSON.parse(readFileSync(statePath, "utf8"));
    const [first, second] = state.agents["claude-code"].sessions;
    first.refuse = "exit-3";
    const items = [first, second].map(({ id, dir }: { id: string; dir: string }) => ({ id, dir }));
    const reasons = async () =>
      (await use.api.deleteSessions("claude-code", items)).results.map((entry) => entry.reason);
    state.agents["claude-code"].versions = {};
    writeFileSync(statePath, JSON.stringify(state));
    expect(await reasons()).toEqual(["no-binary", "no-binary"]);
    state.agents["claude-code"].versions = { cli: "2.0.76" };
    writeFileSync(statePath, JSON.stringify(state));
    expect(await reasons()).toEqual(["exit-3", undefined]);
  });

  it.each([
    ["on the gateway", "codex", "yut"],
    ["on a custom route", "kilo", "yut"],
    ["on its own settings", "opencode", "own"],
  ])("a forked session of an agent %s continues on line %s", async (_name, id, line) => {
    expect((await use.api.sessions(id, { limit: 200 })).line).toBe(line);
  });

  it("a session whose folder is gone is blocked", async () => {
    const list = await use.api.sessions("claude-code", { limit: 200 });
    expect(list.sessions.find((session) => session.dir.endsWith("old-prototype"))?.blocked).toBe(
      "missing-dir",
    );
  });

  it("opening a project writes recents.json and the overview lists it first", async () => {
    const notes = use.sandbox.path("sim", "projects", "notes");
    await use.api.open("claude-code", { dir: notes });
    await use.api.open("claude-code", {
      dir: notes,
      surface: "cli",
      session: "4f1c2a9e-0b7d-4e51-9c3a-2d8f6b1e7a10",
    });
    const opens = readFileSync(use.sandbox.path("sim", "opens.jsonl"), "utf8").trim().split("\n");
    expect(opens.map((line) => JSON.parse(line) as unknown)).toMatchObject([
      { agent: "claude-code", dir: notes, surface: null, session: null },
      {
        agent: "claude-code",
        dir: notes,
        surface: "cli",
        session: "4f1c2a9e-0b7d-4e51-9c3a-2d8f6b1e7a10",
      },
    ]);
    const recents = JSON.parse(readFileSync(use.sandbox.path("recents.json"), "utf8")) as unknown[];
    expect(recents[0]).toMatchObject({ agent: "claude-code", dir: notes });
    expect((await use.api.overview()).recents[0]).toMatchObject({
      agent: "claude-code",
      dir: notes,
    });
  });
});

describe("routes", () => {
  it("an added route is kept with its key in routes.json, offered to the agents that speak its protocol, and removable", async () => {
    await use.api.addRoute(
      {
        protocols: ["anthropic"],
        name: "Team proxy",
        url: "https://llm.team.invalid",
        models: [{ name: "big", longContext: true }],
      },
      "sk-team-0123456789",
    );
    expect((await use.api.routes()).map((route) => route.id)).toContain("r-team-proxy");
    const stored = JSON.parse(readFileSync(use.sandbox.path("routes.json"), "utf8"));
    expect(stored.map((route: { id: string; key: string }) => [route.id, route.key])).toEqual([
      ["r-local-llm", "sk-local-5f2a9c7e1b3d"],
      ["r-team-proxy", "sk-team-0123456789"],
    ]);
    expect(readFileSync(use.sandbox.path("sim", "state.json"), "utf8")).not.toContain("sk-team");
    expect((await agent("claude-code")).routes.map((route) => route.host)).toContain(
      "llm.team.invalid",
    );
    expect((await agent("codex")).routes).toEqual([]);
    await use.api.removeRoute("r-team-proxy");
    expect((await use.api.routes()).map((route) => route.id)).not.toContain("r-team-proxy");
  });

  it("a route added again under its name replaces it; its agents' settings are out of date", async () => {
    const draft = {
      protocols: ["chat" as const],
      name: "Local LLM",
      url: "http://127.0.0.1:9090/v1",
      models: [{ name: "qwen3-coder-30b", longContext: false }],
    };
    await use.api.addRoute(draft, "sk-local-0123456789");
    const local = (await use.api.routes()).filter((route) => route.name === "Local LLM");
    expect(local).toEqual([expect.objectContaining({ id: "r-local-llm", baseUrl: draft.url })]);
    expect(await agent("kilo")).toMatchObject({
      connection: "outdated",
      outdated: "route",
      routeId: "r-local-llm",
    });
    await use.api.connect("kilo");
    expect(await agent("kilo")).toMatchObject({ connection: "connected" });
    expect(readFileSync((await agent("kilo")).configFile!, "utf8")).toContain(":9090/v1");
  });

  it("a route in use can be removed; its agent keeps the id and must be switched", async () => {
    await use.api.removeRoute("r-local-llm");
    const kilo = await agent("kilo");
    expect(kilo).toMatchObject({
      connection: "outdated",
      outdated: "route",
      routeId: "r-local-llm",
    });
    expect(kilo.routes).toEqual([]);
    expect(await refusal(use.api.connect("kilo"))).toBe("YUT_ROUTE_UNKNOWN");
    await use.api.connect("kilo", "yut");
    expect(await agent("kilo")).toMatchObject({ connection: "connected", routeId: null });
  });

  it("an unreadable routes.json is reported on every agent and is never overwritten", async () => {
    await use.api.overview();
    writeFileSync(use.sandbox.path("routes.json"), "[{");
    const data = await use.api.overview();
    for (const entry of data.agents) {
      expect(entry.routesProblem?.message).toContain("routes.json");
    }
    expect(await refusal(use.api.routes())).toBe("YUT_ROUTES_UNREADABLE");
    const draft = {
      protocols: ["anthropic" as const],
      name: "x",
      url: "https://x.invalid",
      models: [],
    };
    expect(await refusal(use.api.addRoute(draft, "sk-x-0123456789"))).toBe("YUT_ROUTES_UNREADABLE");
    await use.api.connect("claude-desktop");
    expect(readFileSync(use.sandbox.path("routes.json"), "utf8")).toBe("[{");
  });

  it("the key of a new route is checked", async () => {
    const draft = { protocols: ["chat" as const], name: "x", url: "https://x.invalid", models: [] };
    expect(await refusal(use.api.addRoute(draft, "sk-invalid-0123456"))).toBe("YUT_KEY_INVALID");
    expect(await refusal(use.api.addRoute(draft, "short"))).toBe("YUT_KEY_MALFORMED");
  });
});

describe("the account", () => {
  it("sign-out deletes credentials.json and clears the account; a key sign-in brings it back", async () => {
    await use.api.overview();
    expect(existsSync(use.sandbox.path("credentials.json"))).toBe(true);
    await use.api.logout();
    expect(existsSync(use.sandbox.path("credentials.json"))).toBe(false);
    expect((await use.api.overview()).account).toBeNull();

    await use.api.loginWithKey("yt-Another7Key3For9Tests2Xy");
    expect((await use.api.overview()).account).toMatchObject({
      keyPreview: "yt-Ano…s2Xy",
      source: "file",
    });
  });

  it("a new key makes the connections written with the old one out of date", async () => {
    await use.api.loginWithKey("yt-Another7Key3For9Tests2Xy");
    expect(await agent("claude-code")).toMatchObject({ connection: "outdated", outdated: "key" });
    const config = await use.api.config("claude-code");
    expect(config.changes).toEqual([
      { key: "ANTHROPIC_AUTH_TOKEN", written: "yt-sim…3Hb6", wanted: "yt-Ano…s2Xy" },
    ]);
  });

  it.each([
    ["yt-short", "YUT_KEY_MALFORMED"],
    ["yt-revoked0123456789abcdef", "YUT_KEY_INVALID"],
  ])("the key %s is refused", async (key, code) => {
    expect(await refusal(use.api.loginWithKey(key))).toBe(code);
  });

  it("YUT_API_KEY takes precedence over the saved sign-in", async () => {
    const withEnv = use.sandbox.api({ env: { YUT_API_KEY: "yt-FromTheEnvironment12345" } });
    expect(await withEnv.loginWithKey("yt-Another7Key3For9Tests2Xy")).toEqual({
      envOverride: true,
    });
    expect((await withEnv.overview()).account?.source).toBe("env");
  });

  it("the account's facts come from the editable state file", async () => {
    await use.api.overview();
    const statePath = use.sandbox.path("sim", "state.json");
    const state = JSON.parse(readFileSync(statePath, "utf8"));
    state.account.check = "rejected";
    state.agents.grok.connection = "broken-file";
    state.agents.grok.versions = { cli: "1.3.0" };
    writeFileSync(statePath, JSON.stringify(state));
    const data = await use.api.overview();
    expect(data.account?.check).toBe("rejected");
    expect(data.agents.find((entry) => entry.id === "grok")?.connection).toBe("broken-file");
  });
});

describe("installs", () => {
  it("install marks the agent installed and writes under setup; uninstall undoes both", async () => {
    await use.api.install("qwen", () => {});
    expect(await agent("qwen")).toMatchObject({
      installed: true,
      connection: "available",
      cliVersion: "0.5.2",
    });
    expect(readdirSync(use.sandbox.path("setup", "qwen"))).toEqual(["cli.json"]);
    await use.api.uninstall("qwen", () => {});
    expect(await agent("qwen")).toMatchObject({ installed: false, connection: "absent" });
    expect(readdirSync(use.sandbox.path("setup", "qwen"))).toEqual([]);
  });

  it("prepare puts the desktop app's stuck component in place", async () => {
    expect((await agent("claude-desktop")).bundledCode?.state).toBe("stuck");
    await use.api.prepare("claude-desktop", () => {});
    expect((await agent("claude-desktop")).bundledCode?.state).toBe("ready");
  });

  it("versions makes the overview's version checks current", async () => {
    expect((await agent("codex")).versions.some((version) => !version.fresh)).toBe(true);
    await use.api.versions("codex");
    expect((await agent("codex")).versions.every((version) => version.fresh)).toBe(true);
  });
});

describe("sign-in, diagnostics and speed cases for the desktop pages", () => {
  function settings(value: Record<string, unknown>): void {
    mkdirSync(use.sandbox.path("sim"), { recursive: true });
    writeFileSync(use.sandbox.path("sim", "settings.json"), JSON.stringify(value));
  }

  it("a browser sign-in set to wait for approval ends only once its own attempt is approved", async () => {
    settings({ loginApproval: true, loginAddress: "http://console.test" });
    await use.api.logout();
    const urls: string[] = [];
    let finished = false;
    const run = use.api
      .loginWithBrowser((event) => urls.push(event.url))
      .then((result) => ((finished = true), result));
    await vi.waitFor(() => expect(urls).toHaveLength(1));
    const url = new URL(urls[0] ?? "");
    expect(url.origin).toBe("http://console.test");
    mkdirSync(use.sandbox.path("sim", "approvals"), { recursive: true });
    writeFileSync(use.sandbox.path("sim", "approvals", "another-attempt"), "");
    await new Promise((done) => setTimeout(done, 300));
    expect(finished).toBe(false);

    writeFileSync(use.sandbox.path("sim", "approvals", url.searchParams.get("state") ?? ""), "");
    expect(await run).toEqual({ envOverride: false });
    expect((await use.api.overview()).account).not.toBeNull();
    expect(readdirSync(use.sandbox.path("sim", "approvals"))).toEqual(["another-attempt"]);
  });

  it("diagnostics name a key from the environment in full", async () => {
    const key = "yt-FromTheEnvironment12345";
    const report = await use.sandbox.api({ env: { YUT_API_KEY: key } }).doctor();
    expect(report.checks.find((check) => check.id === "account.env")).toMatchObject({
      status: "warn",
      message: expect.stringContaining(key),
    });
    expect((await use.api.doctor()).checks.map((check) => check.id)).not.toContain("account.env");
  });

  it("the speed test fails models in every way the page labels", async () => {
    const report = await use.api.speedtest(
      ["gpt-5", "glm-4.6", "qwen3-coder-plus", "kimi-k2-0905", "gpt-4o-mini", "no-such-model"],
      85_000,
    );
    expect(
      report.results.map((result) => [
        result.model,
        result.ok,
        result.error?.code,
        result.error?.status,
      ]),
    ).toEqual([
      ["gpt-5", true, undefined, undefined],
      ["glm-4.6", false, "YUT_RATE_LIMITED", 429],
      ["qwen3-coder-plus", false, "YUT_UPSTREAM_ERROR", 429],
      ["kimi-k2-0905", false, "YUT_SPEEDTEST_TIMEOUT", undefined],
      ["gpt-4o-mini", false, "YUT_UPSTREAM_ERROR", 502],
      ["no-such-model", false, "YUT_SPEEDTEST_UNSUPPORTED", undefined],
    ]);
    expect(report.results[1]).toMatchObject({ ttftMs: null, totalMs: null, tokensPerSecond: null });
  });

  it("offers more models of one family than the models page shows at first", async () => {
    const models = await use.api.models();
    expect(models.filter((id) => id.startsWith("gpt-")).length).toBeGreaterThan(6);
  });
});
