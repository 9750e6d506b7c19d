import { describe, expect, it } from "vitest";
import type { Agent, AgentVersion } from "../client/records";
import { lookupRef } from "../messages/lookup";
import type { Intent } from "../presentation/copy";
import { agent } from "../state/testing";
import { buildAgentView } from "./agentView";
import type { UninstallEntry } from "./installs";
import {
  beforeIntent,
  beforeSwitch,
  buttonLook,
  moreMenu,
  stageText,
  terminalNeedsSignIn,
  uninstallDialog,
  versionsLine,
} from "./pageRules";

const confirming = agent({
  id: "claude-code",
  name: "Claude Code",
  confirms: { connect: true, disconnect: true },
});
const plain = agent({ id: "codex", name: "Codex" });
const onRoute = agent({ id: "codex", name: "Codex", routeId: "r1" });

describe("what stands before an operation", () => {
  it.each<[string, Agent, Intent, boolean, string]>([
    ["connect, signed out", plain, "connect", false, "sign-in"],
    ["connect, confirming agent", confirming, "connect", true, "intent"],
    ["connect, plain agent", plain, "connect", true, "run"],
    ["repair, signed out, gateway", plain, "repair", false, "sign-in"],
    ["repair, signed out, custom route", onRoute, "repair", false, "run"],
    ["take-over, confirming agent", confirming, "takeover", true, "intent"],
    ["update without a restart", confirming, "update", true, "run"],
    [
      "update needing a restart",
      { ...confirming, restartRequired: true },
      "update",
      true,
      "intent",
    ],
    ["disconnect, signed out", plain, "disconnect", false, "run"],
    ["disconnect, confirming agent", confirming, "disconnect", false, "intent"],
  ])("%s", (_name, shown, intent, signedIn, expected) => {
    const decision = beforeIntent(shown, intent, signedIn);
    expect(decision.run ? "run" : decision.pending.kind).toBe(expected);
  });

  it.each<[string, Agent, "own" | null, boolean, string]>([
    ["gateway, signed out", confirming, null, false, "sign-in"],
    ["gateway, confirming agent", confirming, null, true, "switch"],
    ["own, signed out, confirming agent", confirming, "own", false, "switch"],
    ["own, plain agent", plain, "own", true, "run"],
    ["default of a launch agent", { ...confirming, mode: "launch" }, "own", true, "run"],
  ])("route switch: %s", (_name, shown, route, signedIn, expected) => {
    const decision = beforeSwitch(shown, route, signedIn);
    expect(decision.run ? "run" : decision.pending.kind).toBe(expected);
  });

  it("asks a launch agent on the gateway to sign in before a terminal", () => {
    const launch = agent({ id: "copilot", mode: "launch" });
    expect(terminalNeedsSignIn(launch, false)).toBe(true);
    expect(terminalNeedsSignIn({ ...launch, routeId: "r1" }, false)).toBe(false);
    expect(terminalNeedsSignIn(launch, true)).toBe(false);
    expect(terminalNeedsSignIn(plain, false)).toBe(false);
  });
});

describe("uninstall dialog", () => {
  const entry = (fields: Partial<UninstallEntry>): UninstallEntry => ({
    surface: "app",
    removal: "trash",
    disconnects: false,
    leavesConfig: false,
    status: "ready",
    ...fields,
  });
  const app = agent({ id: "claude-desktop", name: "Claude", appPath: "/Apps/Claude.app" });
  const points = (model: ReturnType<typeof uninstallDialog>) =>
    model.points.map((point) => point.title.key.split(".")[3]);

  it.each<[Partial<UninstallEntry>, string[], string, boolean]>([
    [{ disconnects: true }, ["trash", "disconnect", "kept"], "main.dialog.uninstall.confirm", true],
    [
      { removal: "command", leavesConfig: true },
      ["command", "left", "kept"],
      "main.dialog.uninstall.confirm",
      true,
    ],
    [
      { removal: "settings", disconnects: true, leavesConfig: true },
      ["settings", "kept"],
      "main.dialog.uninstall.open",
      false,
    ],
    // A removal a newer program reports: its point shows as its key rather than failing.
    [
      { removal: "recycle" as UninstallEntry["removal"] },
      ["recycle", "kept"],
      "main.dialog.uninstall.confirm",
      true,
    ],
  ])("%o", (fields, expected, confirm, danger) => {
    const model = uninstallDialog(app, entry(fields));
    expect(points(model)).toEqual(expected);
    expect(model).toMatchObject({ confirm, danger });
  });

  it("names the app's path in the trash point, and the agent when there is none", () => {
    expect(lookupRef(uninstallDialog(app, entry({})).points[0]!.body)).toContain(
      "/Apps/Claude.app",
    );
    const cli = uninstallDialog(plain, entry({ surface: "cli", removal: "command" }));
    expect(lookupRef(cli.title)).toBe("Uninstall the Codex command-line tool?");
  });
});

describe("more menu", () => {
  it("lists both uninstalls apart from usage, and disables them while blocked", () => {
    const both = agent({
      id: "codex",
      connection: "connected",
      configFile: "/c",
      installs: [
        { surface: "app", installed: true, way: "handoff", removal: "trash" },
        { surface: "cli", installed: true, way: "command", removal: "command" },
      ],
    });
    const idle = moreMenu(
      buildAgentView({ agent: both, operation: { state: "idle" }, recents: [], gatewayHost: "" }),
    );
    expect(idle.map((item) => [item.title, item.separated, item.disabled])).toEqual([
      ["main.more.usage", false, false],
      ["main.more.reveal", false, false],
      ["main.action.disconnect", true, false],
      ["main.more.uninstall.app", false, false],
      ["main.more.uninstall.cli", false, false],
    ]);
    const busy = moreMenu(
      buildAgentView({
        agent: both,
        operation: { state: "installing" },
        recents: [],
        gatewayHost: "",
      }),
    );
    expect(busy.slice(2).every((item) => item.disabled)).toBe(true);
  });
});

describe("action look", () => {
  it("shows the reason of a blocked action and the running label of a running one", () => {
    const base = {
      kind: "disconnect" as const,
      primary: false,
      label: "main.action.disconnecting" as const,
      icon: "unplug",
      tooltip: { key: "tip.disconnect" as const, params: { name: "Codex" } },
    };
    expect(buttonLook({ ...base, status: { blocked: "main.disabled.busy" } })).toMatchObject({
      enabled: false,
      reason: "main.disabled.busy",
      title: { key: "main.disabled.busy" },
      iconVariant: "danger",
    });
    expect(buttonLook({ ...base, status: "running" })).toMatchObject({
      enabled: false,
      running: true,
      tip: { key: "main.action.disconnecting" },
      title: null,
    });
  });
});

describe("versions line", () => {
  const update = (surface: "app" | "cli", latest: string): AgentVersion => ({
    surface,
    check: "update-available",
    latest,
    fresh: true,
  });
  const texts = (shown: Agent, versions: AgentVersion[] = []) =>
    versionsLine(shown, versions).parts.map(lookupRef).join(" · ");

  it.each<[Partial<Agent>, AgentVersion[], string]>([
    [{ installed: false }, [], "Not found on this computer"],
    [{ cliVersion: "1.2.0" }, [], "Installed 1.2.0"],
    [{ cliVersion: "1.2.0" }, [update("cli", "1.3.0")], "Installed 1.2.0 (update 1.3.0 available)"],
    [{ cliVersion: null }, [update("cli", "2.0.0")], "Installed (update 2.0.0 available)"],
    [
      { surfaces: ["desktop", "cli"], appVersion: "3.1", cliVersion: "1.0" },
      [update("app", "3.2")],
      "Desktop app 3.1 (update 3.2 available) · Command line 1.0",
    ],
    [{ surfaces: ["desktop", "cli"], appVersion: null, cliVersion: null }, [], "Installed"],
    // A check that found an update without naming it gives way to one that names it.
    [
      { cliVersion: "1.2.0" },
      [
        { surface: "cli", check: "update-available", latest: null, fresh: true },
        update("cli", "1.4.0"),
      ],
      "Installed 1.2.0 (update 1.4.0 available)",
    ],
  ])("%o", (fields, versions, expected) => {
    expect(texts(agent({ id: "x", ...fields }), versions)).toBe(expected);
  });

  it("marks an available update", () => {
    expect(versionsLine(plain, [update("cli", "9")]).update).toBe(true);
    expect(versionsLine(plain, []).update).toBe(false);
  });
});

describe("install stage text", () => {
  it.each([
    [undefined, "main.install.starting"],
    [{ command: "npm i", stage: null }, "main.install.running"],
    [{ command: null, stage: "verify" }, "main.install.stage.verify"],
  ] as const)("%o", (log, key) => {
    expect(
      stageText(
        log === undefined
          ? undefined
          : {
              lines: [],
              finished: null,
              samples: [],
              total: null,
              floor: null,
              track: null,
              ...log,
            },
      ),
    ).toBe(key);
  });
});
