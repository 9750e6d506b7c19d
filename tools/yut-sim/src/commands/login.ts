// Signing in through the browser or with a key, and signing out.
import { randomBytes } from "node:crypto";
import { checkKey, envKey, forgetKey, keyPreview, saveKey, savedKey } from "../account";
import { parseArgs } from "../args";
import { CONSOLE_URL } from "../catalog";
import type { Context } from "../context";
import { updateState, type State } from "../state";

const BROWSER_WAIT_MS = 2_500;

/** A new key makes the connections written with the old one out of date. */
function markKeyOutdated(state: State): void {
  for (const agent of Object.values(state.agents)) {
    if (
      agent.routeId === null &&
      (agent.connection === "connected" || agent.connection === "connected-edited")
    ) {
      agent.connection = "outdated";
      agent.outdated = "key";
    }
  }
}

function signIn(ctx: Context, key: string, name: string | null) {
  const before = savedKey(ctx);
  saveKey(ctx, key, name);
  if (before !== null && before.key !== key) updateState(ctx, markKeyOutdated);
  ctx.out.say(ctx.t("login.done", { key: keyPreview(key) }));
  return { envOverride: envKey(ctx) !== undefined };
}

export async function login(ctx: Context, args: string[]) {
  const parsed = parseArgs(ctx, args, {
    usage: "login --json [--with-key]",
    words: 0,
    flags: ["with-key"],
  });
  if (parsed.flags.has("with-key")) {
    const key = ctx.input().trim();
    checkKey(ctx, key);
    return signIn(ctx, key, null);
  }
  const state = randomBytes(9).toString("base64url");
  const url = `${CONSOLE_URL}/authorize?client=yut-cli&state=${state}`;
  ctx.out.say(ctx.t("login.open", { url }));
  ctx.out.progress({ event: "authorize-url", url });
  await ctx.pause(BROWSER_WAIT_MS);
  const key = `yt-${randomBytes(18).toString("base64url")}`;
  return signIn(ctx, key, "YUT desktop");
}

export async function logout(ctx: Context, args: string[]) {
  parseArgs(ctx, args, { usage: "logout --json", words: 0 });
  const removed = forgetKey(ctx);
  ctx.out.say(ctx.t(removed ? "logout.done" : "logout.none"));
  return { signedOut: true, removed };
}
