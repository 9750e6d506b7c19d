// The health check, the gateway's model list and the speed test.
import { accountRecord, envKey, requireSignIn } from "../account";
import { parseArgs } from "../args";
import { findAgent, isInstalled } from "../agents";
import { AGENTS, DEFAULT_SPEED_MODELS, GATEWAY_HOST, MODELS, VERSION } from "../catalog";
import type { Context } from "../context";
import { loadState, type Connection } from "../state";

const BROKEN: readonly Connection[] = ["broken-helper", "broken-file", "unreadable"];
const WARNED: readonly Connection[] = ["outdated", "overridden", "connected-edited"];

export async function doctor(ctx: Context, args: string[]) {
  parseArgs(ctx, args, { usage: "desktop doctor", words: 0 });
  const state = loadState(ctx);
  const account = accountRecord(ctx, state.account);
  const checks: Record<string, unknown>[] = [];
  if (account === null) {
    checks.push({
      id: "account.signin",
      group: "account",
      status: "warn",
      message: ctx.t("doctor.signedOut"),
      hint: ctx.t("auth.required.hint"),
    });
  } else if (account.check === "rejected") {
    checks.push({
      id: "account.key",
      group: "account",
      status: "fail",
      message: ctx.t("key.invalid"),
      hint: ctx.t("key.invalid.hint"),
    });
  } else {
    checks.push({
      id: "account.key",
      group: "account",
      status: "ok",
      message: ctx.t("doctor.keyOk", { key: account.keyPreview }),
    });
  }
  const fromEnv = envKey(ctx);
  if (fromEnv !== undefined) {
    // The whole key, as a program that echoes its environment would: the copied report masks it.
    checks.push({
      id: "account.env",
      group: "account",
      status: "warn",
      message: ctx.t("doctor.envKey", { key: fromEnv }),
    });
  }
  checks.push({
    id: "network.gateway",
    group: "account",
    status: "ok",
    message: ctx.t("doctor.gateway", { host: GATEWAY_HOST, ms: 84 }),
  });
  for (const profile of AGENTS) {
    const { agent } = findAgent(ctx, state, profile.id);
    if (!isInstalled(agent) || agent.connection === "available" || agent.connection === "absent")
      continue;
    const status = BROKEN.includes(agent.connection)
      ? "fail"
      : WARNED.includes(agent.connection)
        ? "warn"
        : "ok";
    const check: Record<string, unknown> = {
      id: `agent.${profile.id}`,
      group: "tools",
      status,
      message: ctx.t(`doctor.agent.${status}`, { name: profile.name }),
      agent: profile.id,
      setup: {
        connection: agent.connection,
        outdated: agent.connection === "outdated" ? agent.outdated : null,
      },
    };
    if (status !== "ok") check.hint = ctx.t("doctor.agent.hint");
    checks.push(check);
  }
  checks.push({
    id: "tools.node",
    group: "other",
    status: "ok",
    message: ctx.t("doctor.node", { version: process.versions.node }),
  });
  checks.push({
    id: "home.writable",
    group: "other",
    status: "ok",
    message: ctx.t("doctor.home", { home: ctx.paths.home }),
  });
  return { version: VERSION, gateway: GATEWAY_HOST, checks };
}

export async function models(ctx: Context, args: string[]) {
  parseArgs(ctx, args, { usage: "desktop models", words: 0 });
  requireSignIn(ctx);
  return [...MODELS];
}

/** A stable number from a text, so the same model measures alike from run to run. */
function spread(text: string, low: number, high: number): number {
  let hash = 0;
  for (const char of text) hash = (hash * 31 + char.charCodeAt(0)) >>> 0;
  return low + (hash % 1000) * ((high - low) / 1000);
}

const PER_MODEL_MS = 1_200;

// A few of the gateway's models are busy, so every kind of failed measurement can be seen: rate
// limited by its code or only by its HTTP status, timed out, failed upstream; an unknown model
// is unsupported.
function speedError(ctx: Context, model: string) {
  if (!(MODELS as readonly string[]).includes(model)) {
    return { code: "YUT_SPEEDTEST_UNSUPPORTED", message: ctx.t("speed.unsupported", { model }) };
  }
  if (model === "glm-4.6") {
    return { code: "YUT_RATE_LIMITED", message: ctx.t("error.rateLimited"), status: 429 };
  }
  if (model === "qwen3-coder-plus") {
    return { code: "YUT_UPSTREAM_ERROR", message: ctx.t("error.rateLimited"), status: 429 };
  }
  if (model === "kimi-k2-0905") {
    return { code: "YUT_SPEEDTEST_TIMEOUT", message: ctx.t("error.speedTimeout") };
  }
  if (model === "gpt-4o-mini") {
    return { code: "YUT_UPSTREAM_ERROR", message: ctx.t("error.upstream"), status: 502 };
  }
  return null;
}

export async function speedtest(ctx: Context, args: string[]) {
  const parsed = parseArgs(ctx, args, { usage: "desktop speedtest [<model>...]", words: [0, 64] });
  requireSignIn(ctx);
  const targets = parsed.words.length === 0 ? [...DEFAULT_SPEED_MODELS] : parsed.words;
  await ctx.pause(250);
  const connectMs = Math.round(spread(GATEWAY_HOST, 60, 140));
  const results = [];
  for (const model of targets) {
    await ctx.pause(PER_MODEL_MS);
    const error = speedError(ctx, model);
    if (error !== null) {
      results.push({ model, ok: false, error, ttftMs: null, totalMs: null, tokensPerSecond: null });
      continue;
    }
    const ttftMs = Math.round(spread(model, 380, 1400));
    const tokensPerSecond =
      Math.round(spread(model.split("").reverse().join(""), 35, 140) * 10) / 10;
    results.push({
      model,
      ok: true,
      ttftMs,
      totalMs: ttftMs + Math.round((256 / tokensPerSecond) * 1000),
      tokensPerSecond,
    });
  }
  return { connectMs, results };
}
