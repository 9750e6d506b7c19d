import { createFakeIpc, runnerDeps } from "../platform/fakeIpc";
import { createCliApi, type CliApi } from "./api";
import { InstallTimedOut, ShellError } from "./errors";
import type { InstallEvent, LoginEvent } from "./records";
import { createRunner } from "./runner";

const envelope = (data: unknown) => JSON.stringify({ ok: true, protocol: 11, data });

function setup() {
  const ipc = createFakeIpc();
  const api = createCliApi(
    createRunner({
      ...runnerDeps(ipc),
      language: () => "en",
    }),
  );
  const answer = { code: 0, stdout: envelope({}), stderr: "" };
  ipc.handle("yut", () => answer);
  ipc.handle("yut_stream", () => answer);
  return { ipc, api };
}

const none = () => undefined;
const draft = {
  protocols: ["anthropic", "chat"] as ("anthropic" | "chat")[],
  name: "Lab",
  url: "https://lab.test/v1",
  models: [
    { name: "big", longContext: true },
    { name: "small", longContext: false },
    { name: "wide", longContext: true },
  ],
};

type Row = [
  string,
  (api: CliApi) => Promise<unknown>,
  string,
  string[],
  string | null,
  number | null,
];

// call, command, argument vector, standard input, time limit
const rows: Row[] = [
  ["overview", (api) => api.overview(), "yut", ["desktop", "overview"], null, null],
  ["connect", (api) => api.connect("codex"), "yut", ["desktop", "connect", "codex"], null, null],
  [
    "connect with a route",
    (api) => api.connect("codex", "own"),
    "yut",
    ["desktop", "connect", "codex", "--route=own"],
    null,
    null,
  ],
  ["routes", (api) => api.routes(), "yut", ["route", "--json"], null, null],
  [
    "addRoute",
    (api) => api.addRoute(draft, "sk-route"),
    "yut",
    [
      "route",
      "add",
      "anthropic",
      "chat",
      "--json",
      "--name=Lab",
      "--url=https://lab.test/v1",
      "--model=big",
      "--model=small",
      "--model=wide",
      "--long-context=big",
      "--long-context=wide",
    ],
    "sk-route",
    null,
  ],
  [
    "removeRoute",
    (api) => api.removeRoute("r1"),
    "yut",
    ["route", "remove", "r1", "--json"],
    null,
    null,
  ],
  [
    "fetchRouteModels",
    (api) => api.fetchRouteModels("https://lab.test/v1", "sk-route"),
    "yut",
    ["route", "models", "--json", "--url=https://lab.test/v1"],
    "sk-route",
    null,
  ],
  [
    "setRouteDefault",
    (api) => api.setRouteDefault("codex", "r1"),
    "yut",
    ["route", "default", "codex", "r1", "--json"],
    null,
    null,
  ],
  [
    "setRouteDefault to the gateway",
    (api) => api.setRouteDefault("codex"),
    "yut",
    ["route", "default", "codex", "yut", "--json"],
    null,
    null,
  ],
  [
    "setRouteDefault with null",
    (api) => api.setRouteDefault("codex", null),
    "yut",
    ["route", "default", "codex", "yut", "--json"],
    null,
    null,
  ],
  [
    "disconnect",
    (api) => api.disconnect("codex"),
    "yut",
    ["desktop", "disconnect", "codex"],
    null,
    null,
  ],
  ["preview", (api) => api.preview("codex"), "yut", ["desktop", "preview", "codex"], null, null],
  ["config", (api) => api.config("codex"), "yut", ["desktop", "config", "codex"], null, null],
  [
    "set",
    (api) => api.set("codex", "model", "big"),
    "yut",
    ["desktop", "set", "codex", "model", "big"],
    null,
    null,
  ],
  [
    "set as a dry run",
    (api) => api.set("codex", "model", "big", true),
    "yut",
    ["desktop", "set", "codex", "model", "big", "--dry-run"],
    null,
    null,
  ],
  [
    "install",
    (api) => api.install("codex", none),
    "yut_stream",
    ["desktop", "install", "codex"],
    null,
    null,
  ],
  [
    "install one surface",
    (api) => api.install("codex", none, "cli"),
    "yut_stream",
    ["desktop", "install", "codex", "--surface=cli"],
    null,
    null,
  ],
  [
    "prepare",
    (api) => api.prepare("claude-desktop", none),
    "yut_stream",
    ["desktop", "prepare", "claude-desktop"],
    null,
    null,
  ],
  [
    "uninstall",
    (api) => api.uninstall("codex", none),
    "yut_stream",
    ["desktop", "uninstall", "codex"],
    null,
    null,
  ],
  [
    "uninstall one surface",
    (api) => api.uninstall("codex", none, "app"),
    "yut_stream",
    ["desktop", "uninstall", "codex", "--surface=app"],
    null,
    null,
  ],
  ["open", (api) => api.open("codex"), "yut", ["desktop", "open", "codex"], null, null],
  [
    "open the app",
    (api) => api.open("codex", { surface: "app" }),
    "yut",
    ["desktop", "open", "codex", "--surface=app"],
    null,
    null,
  ],
  [
    "open a session",
    (api) => api.open("codex", { dir: "/p", surface: "cli", session: "s1", continue: true }),
    "yut",
    ["desktop", "open", "codex", "--dir=/p", "--surface=cli", "--session=s1"],
    null,
    null,
  ],
  [
    "open without a folder",
    (api) => api.open("codex", { dir: null, surface: "cli", session: null }),
    "yut",
    ["desktop", "open", "codex", "--surface=cli"],
    null,
    null,
  ],
  [
    "open and continue",
    (api) => api.open("codex", { dir: "/p", continue: true }),
    "yut",
    ["desktop", "open", "codex", "--dir=/p", "--continue"],
    null,
    null,
  ],
  [
    "sessions",
    (api) => api.sessions("codex", { limit: 200 }),
    "yut",
    ["desktop", "sessions", "codex", "--limit=200"],
    null,
    null,
  ],
  [
    "sessions of a folder",
    (api) => api.sessions("codex", { dir: "/p", limit: 5 }),
    "yut",
    ["desktop", "sessions", "codex", "--dir=/p", "--limit=5"],
    null,
    null,
  ],
  [
    "deleteSessions",
    (api) =>
      api.deleteSessions("codex", [
        { id: "a", dir: "/one" },
        { id: "b", dir: "/one" },
        { id: "c", dir: "/two" },
        { id: "d", dir: "/one" },
      ]),
    "yut",
    [
      "desktop",
      "delete-sessions",
      "codex",
      "--dir=/one",
      "--id=a",
      "--id=b",
      "--dir=/two",
      "--id=c",
      "--dir=/one",
      "--id=d",
    ],
    null,
    300_000,
  ],
  [
    "deleteSessions of nothing",
    (api) => api.deleteSessions("codex", []),
    "yut",
    ["desktop", "delete-sessions", "codex"],
    null,
    300_000,
  ],
  [
    'deleteSessions in the folder ""',
    (api) => api.deleteSessions("codex", [{ id: "a", dir: "" }]),
    "yut",
    ["desktop", "delete-sessions", "codex", "--dir=", "--id=a"],
    null,
    300_000,
  ],
  ["doctor", (api) => api.doctor(), "yut", ["desktop", "doctor"], null, null],
  ["models", (api) => api.models(), "yut", ["desktop", "models"], null, null],
  [
    "speedtest of the default models",
    (api) => api.speedtest([], 85_000),
    "yut",
    ["desktop", "speedtest"],
    null,
    85_000,
  ],
  [
    "speedtest of one model",
    (api) => api.speedtest(["big"], 55_000),
    "yut",
    ["desktop", "speedtest", "big"],
    null,
    55_000,
  ],
  ["versions", (api) => api.versions("codex"), "yut", ["desktop", "versions", "codex"], null, null],
  [
    "loginWithBrowser",
    (api) => api.loginWithBrowser(none),
    "yut_stream",
    ["login", "--json"],
    null,
    null,
  ],
  [
    "loginWithKey",
    (api) => api.loginWithKey("sk-login"),
    "yut",
    ["login", "--json", "--with-key"],
    "sk-login",
    null,
  ],
  ["logout", (api) => api.logout(), "yut", ["logout", "--json"], null, null],
];

describe("CliApi", () => {
  it.each(rows)("%s", async (_name, run, command, args, stdin, timeoutMs) => {
    const { ipc, api } = setup();
    await expect(run(api)).resolves.toEqual({});
    expect(ipc.calls).toHaveLength(1);
    const call = ipc.calls[0];
    expect(call?.command).toBe(command);
    if (command === "yut") {
      expect(call?.args).toEqual({ args, stdin, timeoutMs, lang: "en" });
    } else {
      expect(call?.args).toEqual({ args, stdin, id: expect.any(String), lang: "en" });
    }
    // Keys travel on standard input only.
    for (const arg of args) expect(arg).not.toContain("sk-");
  });

  it("hands the listener only data envelopes with a text type, in order", async () => {
    const { ipc, api } = setup();
    const line = (text: string) => {
      const id = ipc.calls[0]?.args?.id;
      ipc.emit("yut://line", { id, line: text });
    };
    ipc.handle("yut_stream", async () => {
      line(envelope({ type: "started", command: "npm i -g codex" }));
      line("plain npm output");
      line(JSON.stringify({ ok: false, protocol: 11, error: { code: "C", message: "m" } }));
      line(envelope({ event: "url" }));
      line(envelope({ type: 3 }));
      line(envelope({ type: "finished", ok: true, exitCode: 0 }));
      return { code: 0, stdout: envelope({ ok: true, exitCode: 0, handoff: null }), stderr: "" };
    });
    const events: InstallEvent[] = [];
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    await expect(api.install("codex", (event) => events.push(event))).resolves.toEqual({
      ok: true,
      exitCode: 0,
      handoff: null,
    });
    warn.mockRestore();
    expect(events).toEqual([
      { type: "started", command: "npm i -g codex" },
      { type: "finished", ok: true, exitCode: 0 },
    ]);
  });

  it("hands the sign-in listener only data with a text event", async () => {
    const { ipc, api } = setup();
    ipc.handle("yut_stream", async (args) => {
      for (const data of [{ type: "alive" }, { event: "open", url: "https://auth.test/x" }]) {
        ipc.emit("yut://line", { id: args?.id, line: envelope(data) });
      }
      return { code: 0, stdout: envelope({ envOverride: false }), stderr: "" };
    });
    const events: LoginEvent[] = [];
    await api.loginWithBrowser((event) => events.push(event));
    expect(events).toEqual([{ event: "open", url: "https://auth.test/x" }]);
  });

  it.each([
    ["install", (api: CliApi) => api.install("codex", none)],
    ["prepare", (api: CliApi) => api.prepare("codex", none)],
  ])("%s reads a run cut short by the limits as a stopped install", async (_name, run) => {
    const { ipc, api } = setup();
    for (const [rejection, reason, seconds] of [
      ['{"kind":"timeout","seconds":21600}', "timeout", 21_600],
      ['{"kind":"stalled","seconds":600}', "stalled", 600],
    ] as const) {
      ipc.handle("yut_stream", () => {
        throw rejection;
      });
      const error = await run(api).catch((caught: unknown) => caught);
      expect(error).toBeInstanceOf(InstallTimedOut);
      expect(error).toMatchObject({ reason, seconds });
    }
    ipc.handle("yut_stream", () => {
      throw '{"kind":"spawn","detail":"x"}';
    });
    expect(await run(api).catch((caught: unknown) => caught)).toBeInstanceOf(ShellError);
  });

  it.each([
    ["uninstall", (api: CliApi) => api.uninstall("codex", none)],
    ["loginWithBrowser", (api: CliApi) => api.loginWithBrowser(none)],
  ])("%s keeps the shell error of a run cut short", async (_name, run) => {
    const { ipc, api } = setup();
    ipc.handle("yut_stream", () => {
      throw '{"kind":"timeout","seconds":900}';
    });
    const error = await run(api).catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(ShellError);
    expect(error).toMatchObject({ failure: { kind: "timeout", seconds: 900 } });
  });
});
