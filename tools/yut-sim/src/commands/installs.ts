// Installing, preparing and removing agents, streamed as progress envelopes over a few seconds.
import { mkdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { optionValue, parseArgs, usageError } from "../args";
import { appPath, findAgent, isInstalled } from "../agents";
import type { AgentProfile, FormSpec, Surface } from "../catalog";
import type { Context } from "../context";
import { readJson, removeFile, writeJson } from "../files";
import { CliFailure } from "../output";
import { writeAgentConfig } from "../settings";
import { loadState, updateState, type AgentState, type Connection } from "../state";

/** How one streamed run ends when a fault asks it to. */
export interface StreamOutcome {
  /** The command's exit code. */
  failWith: number | null;
  /** The download breaks off halfway; what came is kept for the next run. */
  breakOff: boolean;
}

const TICK_MS = 200;
const DOWNLOAD_MS = 3_200;

/** The agent and the form a streamed run works on: the given surface, else the first that fits. */
function target(
  ctx: Context,
  args: string[],
  verb: "install" | "uninstall",
  fits: (agent: AgentState, form: FormSpec) => boolean,
) {
  const usage = `desktop ${verb} <agent> [--surface=app|cli]`;
  const parsed = parseArgs(ctx, args, { usage, words: 1, values: ["surface"] });
  const id = parsed.words[0]!;
  const surface = optionValue(parsed, "surface");
  if (surface !== undefined && surface !== "app" && surface !== "cli") {
    throw usageError(ctx, "usage.invalidValue", { value: surface, name: "surface" }, usage);
  }
  const { profile, agent } = findAgent(ctx, loadState(ctx), id);
  const form =
    surface === undefined
      ? (profile.forms.find((candidate) => fits(agent, candidate)) ?? profile.forms[0])
      : profile.forms.find((candidate) => candidate.surface === surface);
  if (form === undefined) {
    throw new CliFailure(
      "YUT_SURFACE_UNKNOWN",
      ctx.t("surface.none", { name: profile.name, surface: surface ?? "" }),
    );
  }
  return { id, profile, agent, form };
}

interface Download {
  /** Names the partial file kept between runs. */
  id: string;
  label: string;
  total: number;
}

/** Streams the download's progress; a download that broke off earlier goes on from there. */
async function download(ctx: Context, item: Download, outcome: StreamOutcome): Promise<void> {
  const partial = join(ctx.paths.downloadsDir, `${item.id}.json`);
  const kept = readJson(partial) as { received?: unknown; total?: unknown } | undefined;
  const from = kept?.total === item.total && typeof kept.received === "number" ? kept.received : 0;
  ctx.out.progress({ type: "stage", stage: "download" });
  ctx.out.say(
    ctx.t("install.downloading", { what: item.label, size: (item.total / 1_048_576).toFixed(1) }),
  );
  const started = ctx.now();
  const ticks = DOWNLOAD_MS / TICK_MS;
  for (let tick = 0; tick <= ticks; tick += 1) {
    const received = from + Math.round(((item.total - from) * tick) / ticks);
    ctx.out.progress({ type: "progress", at: ctx.now() - started, received, total: item.total });
    if (outcome.breakOff && tick === ticks / 2) {
      writeJson(partial, { received, total: item.total });
      throw new CliFailure(
        "YUT_INSTALL_DOWNLOAD_FAILED",
        ctx.t("error.download"),
        ctx.t("error.download.hint"),
      );
    }
    if (tick < ticks) await ctx.pause(TICK_MS);
  }
  removeFile(partial);
}

// npm ends with 243 when it may not write its global folder.
const NPM_DENIED = 243;

/** What npm prints as it fails; other commands say nothing more than their exit code. */
function failureLines(command: string, exitCode: number): string[] {
  if (!command.startsWith("npm ")) return [];
  if (exitCode !== NPM_DENIED) return [`npm error code E${exitCode}`];
  const folder = "/usr/local/lib/node_modules";
  return [
    "npm error code EACCES",
    "npm error syscall mkdir",
    `npm error path ${folder}`,
    "npm error errno -13",
    `npm error Error: EACCES: permission denied, mkdir '${folder}'`,
  ];
}

/** The command's own output lines and its end, as the program relays them. */
async function relay(
  ctx: Context,
  command: string,
  lines: string[],
  outcome: StreamOutcome,
): Promise<number> {
  for (const line of lines) {
    await ctx.pause(300);
    ctx.out.progress({ type: "output", line });
  }
  await ctx.pause(600);
  ctx.out.progress({ type: "alive" });
  const exitCode = outcome.failWith ?? 0;
  for (const line of exitCode === 0 ? [] : failureLines(command, exitCode)) {
    ctx.out.progress({ type: "output", line });
  }
  ctx.out.progress({ type: "finished", ok: exitCode === 0, exitCode });
  return exitCode;
}

function downloadOf(profile: AgentProfile, form: FormSpec): Download {
  return {
    id: `${profile.id}-${form.surface}-${form.latest}`,
    label: `${profile.name} ${form.latest}`,
    total: form.size,
  };
}

function setupRecord(ctx: Context, profile: AgentProfile, surface: Surface): string {
  return join(ctx.paths.setup, profile.id, `${surface}.json`);
}

export async function install(ctx: Context, args: string[], outcome: StreamOutcome) {
  const { id, profile, form } = target(
    ctx,
    args,
    "install",
    (agent, candidate) =>
      agent.versions[candidate.surface] === undefined && candidate.way !== "page",
  );
  if (form.way === "page") {
    ctx.out.say(ctx.t("install.page", { name: profile.name }));
    return { ok: true, exitCode: null, handoff: "page" };
  }
  let exitCode: number;
  if (form.portable === true) {
    // The archive is downloaded, checked and unpacked, and the app is shown where it now lies.
    await download(ctx, downloadOf(profile, form), outcome);
    for (const stage of ["check", "unpack", "reveal"] as const) {
      ctx.out.progress({ type: "stage", stage });
      await ctx.pause(400);
    }
    exitCode = outcome.failWith ?? 0;
    ctx.out.progress({ type: "finished", ok: exitCode === 0, exitCode });
  } else if (form.way === "handoff") {
    // The installer is downloaded and checked first, then started.
    await download(ctx, downloadOf(profile, form), outcome);
    ctx.out.progress({ type: "stage", stage: "check" });
    await ctx.pause(400);
    ctx.out.progress({ type: "stage", stage: "verify" });
    await ctx.pause(400);
    ctx.out.progress({ type: "started", command: form.installCommand });
    const lines = [ctx.t("install.installer", { name: profile.name })];
    exitCode = await relay(ctx, form.installCommand, lines, outcome);
  } else {
    // The package manager runs at once and downloads for itself.
    ctx.out.progress({ type: "started", command: form.installCommand });
    await download(ctx, downloadOf(profile, form), outcome);
    ctx.out.progress({ type: "stage", stage: "verify" });
    exitCode = await relay(
      ctx,
      form.installCommand,
      ["added 1 package, changed 3 packages in 4s", `${profile.id} ${form.latest}`],
      outcome,
    );
  }
  if (exitCode !== 0) return { ok: false, exitCode, handoff: null };
  updateState(ctx, (state) => {
    const { agent: current } = findAgent(ctx, state, id);
    current.versions[form.surface] = form.latest;
    current.stale = current.stale.filter((surface) => surface !== form.surface);
    if (current.connection === "absent") current.connection = "available";
  });
  if (form.surface === "app") mkdirSync(appPath(ctx, profile), { recursive: true });
  writeJson(setupRecord(ctx, profile, form.surface), {
    agent: id,
    surface: form.surface,
    version: form.latest,
    at: ctx.now(),
  });
  ctx.out.say(ctx.t("install.done", { name: profile.name, version: form.latest }));
  const handoff = form.portable === true ? "app" : form.way === "handoff" ? "installer" : null;
  return { ok: true, exitCode, handoff };
}

export async function prepare(ctx: Context, args: string[], outcome: StreamOutcome) {
  const parsed = parseArgs(ctx, args, { usage: "desktop prepare <agent>", words: 1 });
  const id = parsed.words[0]!;
  const { profile, agent } = findAgent(ctx, loadState(ctx), id);
  const code = agent.bundledCode;
  if (code === null || agent.versions.app === undefined) {
    throw new CliFailure(
      "YUT_NOTHING_TO_PREPARE",
      ctx.t("prepare.nothing", { name: profile.name }),
    );
  }
  const item = { id: `${id}-code-${code.version}`, label: `${profile.name} code ${code.version}` };
  await download(ctx, { ...item, total: 47_185_920 }, outcome);
  for (const stage of ["check", "unpack", "verify"] as const) {
    ctx.out.progress({ type: "stage", stage });
    await ctx.pause(500);
  }
  if (outcome.failWith !== null) {
    ctx.out.progress({ type: "finished", ok: false, exitCode: outcome.failWith });
    return { ok: false, exitCode: outcome.failWith };
  }
  ctx.out.progress({ type: "finished", ok: true, exitCode: 0 });
  updateState(ctx, (state) => {
    const { agent: current } = findAgent(ctx, state, id);
    if (current.bundledCode !== null) current.bundledCode.state = "ready";
  });
  writeJson(join(ctx.paths.setup, id, "code.json"), { version: code.version, at: ctx.now() });
  ctx.out.say(ctx.t("prepare.done", { name: profile.name }));
  return { ok: true, exitCode: 0 };
}

const CONNECTED: readonly Connection[] = [
  "connected",
  "connected-edited",
  "broken-helper",
  "broken-file",
  "standby",
  "outdated",
];

export async function uninstall(ctx: Context, args: string[], outcome: StreamOutcome) {
  const { id, profile, agent, form } = target(
    ctx,
    args,
    "uninstall",
    (current, candidate) => current.versions[candidate.surface] !== undefined,
  );
  if (agent.versions[form.surface] === undefined) {
    throw new CliFailure(
      "YUT_NOT_INSTALLED",
      ctx.t("uninstall.notInstalled", { name: profile.name }),
    );
  }
  if (form.removal === null) {
    throw new CliFailure(
      "YUT_UNINSTALL_UNSUPPORTED",
      ctx.t("uninstall.unsupported", { name: profile.name }),
    );
  }
  if (form.removal === "settings") {
    ctx.out.progress({ type: "started", command: "ms-settings:appsfeatures" });
    ctx.out.progress({ type: "finished", ok: true, exitCode: 0 });
    ctx.out.say(ctx.t("uninstall.settings", { name: profile.name }));
    return { ok: true, exitCode: 0, disconnected: false, handoff: "settings" };
  }
  const command =
    form.removal === "trash"
      ? `move "${appPath(ctx, profile)}" to the Recycle Bin`
      : form.removeCommand;
  const lines =
    form.removal === "trash"
      ? [ctx.t("uninstall.trashed", { name: profile.name })]
      : ["removed 1 package in 2s"];
  // The last form of a connected agent is disconnected first, so its own settings are back in
  // place before the program goes, and stay released when the removal then fails.
  const disconnected = updateState(ctx, (state) => {
    const { agent: current } = findAgent(ctx, state, id);
    const others = Object.keys(current.versions).filter((surface) => surface !== form.surface);
    if (others.length > 0 || !CONNECTED.includes(current.connection)) return false;
    Object.assign(current, {
      connection: "available",
      routeId: null,
      standby: false,
      outdated: null,
      restartRequired: false,
    });
    writeAgentConfig(ctx, state, profile, current);
    return true;
  });
  ctx.out.progress({ type: "started", command });
  const exitCode = await relay(ctx, command, lines, outcome);
  if (exitCode !== 0) return { ok: false, exitCode, disconnected, handoff: null };
  updateState(ctx, (state) => {
    const { agent: current } = findAgent(ctx, state, id);
    delete current.versions[form.surface];
    if (isInstalled(current)) return;
    Object.assign(current, {
      connection: "absent",
      routeId: null,
      standby: false,
      outdated: null,
      restartRequired: false,
    });
  });
  if (form.surface === "app") rmSync(appPath(ctx, profile), { recursive: true, force: true });
  removeFile(setupRecord(ctx, profile, form.surface));
  ctx.out.say(ctx.t("uninstall.done", { name: profile.name }));
  return { ok: true, exitCode, disconnected, handoff: null };
}
