import { describe, expect, it } from "vitest";
import { InstallFailed, YutError } from "../client/errors";
import type { Agent, AgentInstall } from "../client/records";
import type { OperationEntry } from "../state/appState";
import { agent } from "../state/testing";
import type { AgentAction } from "./actions";
import { buildAgentView, type AgentView, type Block } from "./agentView";

const IDLE: OperationEntry = { state: "idle" };
const route = { id: "r1", name: "Relay", host: "relay.example", source: "manual" };

function view(fields: Partial<Agent>, extra: Partial<Parameters<typeof buildAgentView>[0]> = {}) {
  return buildAgentView({
    agent: agent({ id: "codex", name: "Codex", ...fields }),
    operation: IDLE,
    recents: [],
    gatewayHost: "gw.example",
    ...extra,
  });
}

const kinds = (shown: AgentView) => shown.blocks.map((block) => block.kind);

function block<K extends Block["kind"]>(shown: AgentView, kind: K): Extract<Block, { kind: K }> {
  const found = shown.blocks.find((one) => one.kind === kind);
  if (found === undefined) throw new Error(`no ${kind} block in ${kinds(shown).join(", ")}`);
  return found as Extract<Block, { kind: K }>;
}

function routeActions(shown: AgentView): AgentAction[] {
  const list = shown.blocks.flatMap((one) => ("list" in one ? [one.list] : []))[0];
  return (list?.rows ?? []).flatMap((row) =>
    "control" in row && row.control.kind === "action" ? [row.control.action] : [],
  );
}

const install = (surface: "app" | "cli", fields: Partial<AgentInstall> = {}): AgentInstall => ({
  surface,
  installed: false,
  way: "command",
  removal: "command",
  ...fields,
});

describe("block order by display kind", () => {
  it.each<[string, Partial<Agent>, boolean, string[]]>([
    [
      "connectable, signed in",
      { connection: "available", configFile: "/c" },
      true,
      ["strip", "routes", "what-happens", "projects", "versions"],
    ],
    [
      "connectable, signed out",
      { connection: "available" },
      false,
      ["routes", "byok-note", "what-happens", "projects", "versions"],
    ],
    [
      "connected with a config file",
      { connection: "connected", configFile: "/c" },
      true,
      ["routes", "config", "projects", "versions"],
    ],
    [
      "overridden, no confirmation",
      { connection: "overridden", configFile: "/c" },
      true,
      ["strip", "routes", "changes", "config", "projects", "versions"],
    ],
    [
      "launch, no routes",
      { connection: "available", mode: "launch" },
      true,
      ["launch-card", "projects", "versions"],
    ],
    [
      "launch with a route, signed out",
      { connection: "available", mode: "launch", routes: [route] },
      false,
      ["launch-card", "third-party", "projects", "versions"],
    ],
    [
      "absent and experimental",
      {
        connection: "absent",
        installed: false,
        experimental: true,
        routesProblem: { message: "m" },
      },
      true,
      ["missing", "experimental-note"],
    ],
    ["unreadable without a problem", { connection: "unreadable" }, true, ["projects", "versions"]],
    ["unsupported", { connection: "unsupported", installed: false }, true, ["strip"]],
  ])("%s", (_name, fields, signedIn, expected) => {
    expect(kinds(view(fields, { signedIn }))).toEqual(expected);
  });

  it("puts the install rows first when the desktop app is missing, after the routes otherwise", () => {
    const both = { connection: "available" as const, surfaces: ["desktop", "cli"] };
    const appMissing = view({
      ...both,
      installs: [install("app", { way: "handoff" }), install("cli", { installed: true })],
    });
    expect(kinds(appMissing).slice(0, 3)).toEqual(["strip", "installs", "routes"]);
    const cliMissing = view({
      ...both,
      installs: [install("app", { installed: true }), install("cli")],
    });
    expect(kinds(cliMissing).indexOf("installs")).toBeGreaterThan(
      kinds(cliMissing).indexOf("routes"),
    );
  });
});

describe("action states", () => {
  const connected = {
    connection: "connected" as const,
    routes: [route],
    installs: [install("app", { way: "handoff" }), install("cli", { installed: true })],
  };

  it("blocks everything else while connecting and shows the running label", () => {
    const shown = view(connected, { operation: { state: "connecting" } });
    expect(shown.disconnect?.status).toEqual({ blocked: "main.disabled.busy" });
    for (const action of routeActions(shown)) {
      expect(action.status).toEqual({ blocked: "main.disabled.busy" });
    }
    expect(block(shown, "installs").rows[0]!.action?.status).toEqual({
      blocked: "main.disabled.busy",
    });
    expect(shown.model.changeable).toBe(false);
    const repairing = view({ connection: "broken-file" }, { operation: { state: "connecting" } });
    expect(block(repairing, "strip").strip.action).toMatchObject({
      status: "running",
      label: "main.action.repairing",
    });
  });

  it("after a failure blocks every action with the dismiss reason, but a failed install keeps its retry", () => {
    const failed: OperationEntry = { state: "failed", error: new Error("x"), from: "connecting" };
    const shown = view(connected, { operation: failed });
    expect(kinds(shown)[0]).toBe("failure");
    expect(shown.disconnect?.status).toEqual({ blocked: "main.disabled.failed" });
    expect(block(shown, "installs").rows[0]!.action?.status).toEqual({
      blocked: "main.disabled.failed",
    });

    const installFailed: OperationEntry = {
      state: "failed",
      error: new InstallFailed(1),
      from: "installing",
    };
    const retry = view(connected, { operation: installFailed });
    // The install row shows the failure, so there is no banner of its own.
    expect(kinds(retry)).not.toContain("failure");
    expect(block(retry, "installs").rows[0]).toMatchObject({
      phase: "failed",
      action: { status: "ready", kind: "install-surface", label: "main.action.fetch" },
    });
    expect(retry.disconnect?.status).toEqual({ blocked: "main.disabled.failed" });
  });

  it("asks for Node.js when npm is missing, and keeps the install blocked until dismissed", () => {
    const noNpm: OperationEntry = {
      state: "failed",
      error: new YutError("YUT_INSTALL_NO_NPM", "npm missing"),
      from: "installing",
    };
    const shown = view({ connection: "absent", installed: false }, { operation: noNpm });
    expect(kinds(shown)).toEqual(["node-needed", "missing"]);
    expect(block(shown, "missing").missing).toMatchObject({
      phase: null,
      action: { kind: "install", status: { blocked: "main.disabled.failed" } },
    });
  });

  it("refuses to open a broken agent even while idle, and lets opening wait out an install only", () => {
    const broken = view({ connection: "broken-helper" });
    expect(broken.openStatus).toEqual({ blocked: "main.openBlocked" });
    expect(broken.header?.status).toEqual({ blocked: "main.openBlocked" });
    expect(broken.projectsOpenable).toBe(false);
    expect(
      view({ connection: "connected" }, { operation: { state: "installing" } }).openStatus,
    ).toBe("ready");
    expect(
      view({ connection: "connected" }, { operation: { state: "disconnecting" } }).openStatus,
    ).toEqual({
      blocked: "main.disabled.busy",
    });
  });

  it("gives the header the primary emphasis unless the strip carries a primary action", () => {
    expect(view({ connection: "available" }).header).toMatchObject({
      kind: "open-terminal",
      primary: false,
    });
    expect(view({ connection: "connected" }).header).toMatchObject({
      kind: "open-terminal",
      primary: true,
    });
    expect(view({ connection: "foreign" }).header?.primary).toBe(true);
    expect(view({ connection: "connected", appPath: "/Apps/Codex.app" }).header?.kind).toBe(
      "open-app",
    );
  });
});

describe("routes", () => {
  it("lists a route in use that the agent no longer has as a missing row, and the chip names its id", () => {
    const shown = view({ connection: "connected", routeId: "gone", routes: [route] });
    const rows = block(shown, "routes").list.rows;
    expect(rows.map((row) => row.id)).toEqual(["own", "gateway", "route", "missing"]);
    expect(rows[1]).toMatchObject({
      state: "standby",
      subtitle: { key: "main.route.gateway.viaRoute" },
    });
    expect(shown.chip.route).toEqual({ key: "main.route.tool", params: { tool: "gone" } });
    expect(shown.routeName).toBe("gone");
  });

  it("makes a launch agent's routes defaults, with a quiet way back to the gateway", () => {
    const shown = view({ connection: "available", mode: "launch", routeId: "r1", routes: [route] });
    const list = block(shown, "third-party").list;
    expect(list.rows[0]).toMatchObject({
      state: "in-use",
      control: { kind: "in-use", label: "main.thirdParty.default.inUse" },
    });
    expect(list.back).toMatchObject({
      kind: "use-route",
      route: null,
      quiet: true,
      label: "main.thirdParty.backToGateway",
    });
    expect(shown.chip).toEqual({
      tone: "neutral",
      state: "status.ready",
      route: { key: "main.route.launch" },
    });
  });

  it("switches a standby agent back with a route action, a plain one by disconnecting", () => {
    const standby = view({ connection: "standby", standby: true });
    const [gateway] = routeActions(standby);
    expect(block(standby, "routes").list.rows[0]).toMatchObject({ id: "own", state: "in-use" });
    expect(gateway).toMatchObject({
      route: null,
      icon: "swap",
      tooltip: { key: "tip.switchGateway" },
    });

    const connected = view({ connection: "connected", defaultModel: "gpt-5" });
    const [own] = routeActions(connected);
    expect(own).toMatchObject({
      kind: "disconnect",
      label: "main.thirdParty.switch.use",
      icon: "swap",
      tooltip: { key: "tip.switchOwn" },
    });
    expect(block(connected, "routes").list.rows[1]).toMatchObject({
      subtitle: {
        key: "main.route.gateway.activeModel",
        params: { host: "gw.example", model: "gpt-5" },
      },
    });
    const disconnecting = view(
      { connection: "connected" },
      { operation: { state: "disconnecting" } },
    );
    expect(routeActions(disconnecting)[0]).toMatchObject({
      label: "main.action.disconnecting",
      status: "running",
    });
  });
});

describe("installs and the missing panel", () => {
  it.each<[string, Partial<Agent>, boolean, object]>([
    [
      "installable command",
      { installable: true, installs: [install("cli")] },
      false,
      {
        body: "main.intro.installable",
        action: { kind: "install", label: "main.action.install", primary: true },
      },
    ],
    [
      "fetchable, fresh",
      { installable: true, installs: [install("app", { way: "handoff" })] },
      false,
      {
        body: "main.intro.fetchable",
        action: { label: "main.action.fetch", tooltip: { key: "tip.fetch" } },
      },
    ],
    [
      "fetchable, download under way",
      { installable: true, installs: [install("app", { way: "handoff" })] },
      true,
      { action: { label: "main.action.resume" } },
    ],
    [
      "download page only",
      {
        installable: false,
        downloadUrl: "https://x.example",
        installs: [install("app", { way: "page" })],
      },
      false,
      { body: "main.intro.download", action: { kind: "download", url: "https://x.example" } },
    ],
    [
      "nothing to offer",
      { installable: false, installs: [] },
      false,
      { body: "main.intro.absent", action: null },
    ],
    [
      "two forms",
      { installable: true, installs: [install("app", { way: "handoff" }), install("cli")] },
      false,
      { body: "main.intro.choose", action: null, phase: null },
    ],
  ])("%s", (_name, fields, downloadUnfinished, expected) => {
    const shown = view(
      { connection: "absent", installed: false, ...fields },
      { downloadUnfinished },
    );
    expect(block(shown, "missing").missing).toMatchObject(expected);
  });

  it("hides the panel's action while installing and carries the phase on the active row only", () => {
    const running: OperationEntry = { state: "installing" };
    expect(
      block(view({ connection: "absent", installed: false }, { operation: running }), "missing")
        .missing,
    ).toMatchObject({ action: null, phase: "running" });
    const rows = block(
      view(
        {
          connection: "available",
          installs: [install("app", { way: "handoff" }), install("cli", { way: null })],
        },
        { operation: running, track: "install:app" },
      ),
      "installs",
    ).rows;
    expect(rows.map((row) => [row.phase, row.action, row.note])).toEqual([
      ["running", null, null],
      [null, null, "main.installs.unavailable"],
    ]);
  });

  it("offers to prepare a stuck code component, and shows a prepare run on it", () => {
    const code = { version: "2.1.4", state: "stuck" };
    expect(
      block(view({ connection: "connected", bundledCode: code }), "bundled-code").row,
    ).toMatchObject({
      version: "2.1.4",
      phase: null,
      action: { kind: "prepare-code", primary: false, status: "ready" },
    });
    expect(
      kinds(view({ connection: "connected", bundledCode: { ...code, state: "ready" } })),
    ).not.toContain("bundled-code");
    const preparing = view(
      { connection: "connected", bundledCode: { ...code, state: "ready" } },
      { operation: { state: "installing" }, track: "prepare" },
    );
    expect(block(preparing, "bundled-code").row).toMatchObject({ phase: "running", action: null });
  });

  it.each<[string, Partial<Agent>, object[]]>([
    [
      "last form of a connected agent",
      { connection: "connected", installs: [install("cli", { installed: true })] },
      [{ surface: "cli", disconnects: true, leavesConfig: false }],
    ],
    [
      "overridden agent",
      {
        connection: "overridden",
        installs: [install("app", { installed: true, removal: "trash" })],
      },
      [{ surface: "app", removal: "trash", disconnects: false, leavesConfig: true }],
    ],
    [
      "one of two installed forms",
      {
        connection: "connected",
        installs: [
          install("app", { installed: true, removal: "settings" }),
          install("cli", { installed: true }),
        ],
      },
      [
        { surface: "app", disconnects: false },
        { surface: "cli", disconnects: false },
      ],
    ],
    [
      "not removable",
      { connection: "connected", installs: [install("cli", { removal: null })] },
      [],
    ],
    [
      "nothing allowed",
      { connection: "unsupported", installs: [install("cli", { installed: true })] },
      [],
    ],
  ])("uninstall entries: %s", (_name, fields, expected) => {
    expect(view(fields).uninstalls).toMatchObject(expected);
  });
});

describe("the more menu", () => {
  it("lists usage and the config file in the more menu, and the recent projects of the agent", () => {
    const shown = view(
      { connection: "connected", configFile: "/c.toml" },
      {
        recents: [
          { agent: "codex", dir: "/p/a", at: 1 },
          { agent: "other", dir: "/p/b", at: 2 },
        ],
      },
    );
    expect(shown.more).toEqual(["usage", "reveal"]);
    expect(shown.projects.map((project) => project.name)).toEqual(["a"]);
    expect(view({ connection: "absent", installed: false }).more).toEqual([]);
  });
});
