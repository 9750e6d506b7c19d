// Opening agents in project folders, and listing and deleting their sessions.
import { appendFileSync, existsSync, mkdirSync, statSync } from "node:fs";
import { dirname } from "node:path";
import { optionValue, parseArgs, usageError } from "../args";
import { findAgent, isInstalled } from "../agents";
import type { Context } from "../context";
import { writeJson } from "../files";
import { CliFailure } from "../output";
import { loadState, updateState } from "../state";
import { readRecents } from "./overview";

const RECENTS_KEPT = 30;

export async function open(ctx: Context, args: string[]) {
  const usage =
    "desktop open <agent> [--dir=<folder>] [--surface=app|cli] [--session=<id> | --continue]";
  const parsed = parseArgs(ctx, args, {
    usage,
    words: 1,
    values: ["dir", "surface", "session"],
    flags: ["continue"],
  });
  const id = parsed.words[0]!;
  const dir = optionValue(parsed, "dir") ?? null;
  const surface = optionValue(parsed, "surface");
  const sessionId = optionValue(parsed, "session");
  if (surface !== undefined && surface !== "app" && surface !== "cli") {
    throw usageError(ctx, "usage.invalidValue", { value: surface, name: "surface" }, usage);
  }
  if (sessionId !== undefined && parsed.flags.has("continue")) {
    throw usageError(ctx, "usage.together", { first: "--session", second: "--continue" }, usage);
  }
  const name = updateState(ctx, (state) => {
    const { profile, agent } = findAgent(ctx, state, id);
    const installed =
      surface === undefined ? isInstalled(agent) : agent.versions[surface] !== undefined;
    if (!installed) {
      throw new CliFailure("YUT_NOT_INSTALLED", ctx.t("open.notInstalled", { name: profile.name }));
    }
    if (dir !== null && !(existsSync(dir) && statSync(dir).isDirectory())) {
      throw new CliFailure("YUT_DIR_MISSING", ctx.t("open.noDir", { dir }));
    }
    if (sessionId !== undefined && !agent.sessions.some((session) => session.id === sessionId)) {
      throw new CliFailure("YUT_SESSION_UNKNOWN", ctx.t("session.unknown", { id: sessionId }));
    }
    agent.restartRequired = false;
    return profile.name;
  });
  const recents = readRecents(ctx).filter((entry) => !(entry.agent === id && entry.dir === dir));
  recents.unshift({ agent: id, dir, at: ctx.now() });
  writeJson(ctx.paths.recents, recents.slice(0, RECENTS_KEPT));
  // Tests read what was asked for: the agent's window or terminal is not really started.
  mkdirSync(dirname(ctx.paths.opens), { recursive: true });
  const opened = {
    agent: id,
    dir,
    surface: surface ?? null,
    session: sessionId ?? null,
    at: ctx.now(),
  };
  appendFileSync(ctx.paths.opens, `${JSON.stringify(opened)}\n`);
  ctx.out.say(ctx.t("open.done", { name, dir: dir ?? "~" }));
  return { agent: id, dir, launched: true };
}

export async function sessions(ctx: Context, args: string[]) {
  const usage = "desktop sessions <agent> [--dir=<folder>] [--limit=<count>]";
  const parsed = parseArgs(ctx, args, { usage, words: 1, values: ["dir", "limit"] });
  const limitText = optionValue(parsed, "limit");
  const limit = limitText === undefined ? Infinity : Number(limitText);
  if (!Number.isInteger(limit) && limit !== Infinity) {
    throw usageError(ctx, "usage.invalidValue", { value: String(limitText), name: "limit" }, usage);
  }
  const dir = optionValue(parsed, "dir");
  const { profile, agent } = findAgent(ctx, loadState(ctx), parsed.words[0]!);
  const listed = profile.sessions.supported
    ? agent.sessions
        .filter((session) => dir === undefined || session.dir === dir)
        .sort((a, b) => b.updatedAt.localeCompare(a.updatedAt))
        .slice(0, Math.max(0, limit))
    : [];
  // A forked session continues on the connection this program wrote, be it the gateway or a
  // custom route ("yut"), or on the agent's own settings.
  const managed = ["connected", "connected-edited", "outdated"].includes(agent.connection);
  return {
    agent: profile.id,
    supported: profile.sessions.supported,
    sessions: listed.map((session) => ({
      id: session.id,
      dir: session.dir,
      title: session.title,
      updatedAt: session.updatedAt,
      branch: session.branch,
      blocked: existsSync(session.dir) ? null : "missing-dir",
      action: session.fork ? "fork" : "resume",
    })),
    deletable: profile.sessions.deletable,
    line: managed
      ? "yut"
      : agent.connection === "standby" || agent.connection === "available"
        ? "own"
        : null,
  };
}

export async function deleteSessions(ctx: Context, args: string[]) {
  const usage = "desktop delete-sessions <agent> (--dir=<folder> --id=<session>)...";
  const parsed = parseArgs(ctx, args, { usage, words: 1, values: ["dir", "id"] });
  const items: { id: string; dir: string }[] = [];
  let dir: string | undefined;
  for (const option of parsed.options) {
    if (option.name === "dir") dir = option.value;
    else if (dir === undefined) throw usageError(ctx, "usage.idWithoutDir", {}, usage);
    else items.push({ id: option.value, dir });
  }
  if (items.length === 0) throw usageError(ctx, "usage.noSession", {}, usage);
  const results = updateState(ctx, (state) => {
    const { profile, agent } = findAgent(ctx, state, parsed.words[0]!);
    if (!profile.sessions.deletable) {
      throw new CliFailure(
        "YUT_SESSIONS_NOT_DELETABLE",
        ctx.t("sessions.notDeletable", { name: profile.name }),
      );
    }
    // Sessions are deleted by the agent's own command line.
    const binary = agent.versions.cli !== undefined;
    return items.map((item) => {
      const index = agent.sessions.findIndex(
        (session) => session.id === item.id && session.dir === item.dir,
      );
      const session = agent.sessions[index];
      if (session === undefined) return { id: item.id, status: "not-found" };
      if (!binary) return { id: item.id, status: "failed", reason: "no-binary" };
      if (session.active) return { id: item.id, status: "failed", reason: "active" };
      if (session.refuse !== undefined) {
        return { id: item.id, status: "failed", reason: session.refuse };
      }
      agent.sessions.splice(index, 1);
      return { id: item.id, status: "deleted" };
    });
  });
  const deleted = results.filter((result) => result.status === "deleted").length;
  ctx.out.say(ctx.t("sessions.deleted", { count: deleted }));
  return { results };
}
