// Signing in through the browser or with a key, and signing out.
import { randomBytes } from "node:crypto";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { checkKey, envKey, forgetKey, keyPreview, saveKey, savedKey } from "../account";
import { parseArgs } from "../args";
import { CONSOLE_URL } from "../catalog";
import type { Context } from "../context";
import { readJson, removeFile } from "../files";
import { CliFailure } from "../output";
import { updateState, type State } from "../state";

const BROWSER_WAIT_MS = 2_500;
/** How often a sign-in that waits for approval looks for it, and how long it waits at most. */
const APPROVAL_POLL_MS = 100;
const APPROVAL_LIMIT_MS = 600_000;

interface BrowserLogin {
  /** The authorisation address starts with this instead of the console's. */
  address: string;
  /** Wait for the test's approval instead of a fixed time. */
  approval: boolean;
}

/** "loginAddress" and "loginApproval" of the settings file. */
function browserLogin(ctx: Context): BrowserLogin {
  const settings = readJson(ctx.paths.settings);
  const { loginAddress, loginApproval } =
    typeof settings === "object" && settings !== null
      ? (settings as { loginAddress?: unknown; loginApproval?: unknown })
      : {};
  return {
    address: typeof loginAddress === "string" && loginAddress !== "" ? loginAddress : CONSOLE_URL,
    approval: loginApproval === true,
  };
}

/** The file a test creates to approve the attempt with this state; each approval is used once. */
export function approvalPath(ctx: Context, state: string): string {
  return join(ctx.paths.sim, "approvals", state);
}

async function awaitApproval(ctx: Context, state: string): Promise<void> {
  const path = approvalPath(ctx, state);
  const until = ctx.now() + APPROVAL_LIMIT_MS;
  while (!existsSync(path)) {
    if (ctx.now() > until) {
      throw new CliFailure(
        "YUT_LOGIN_TIMEOUT",
        ctx.t("error.loginTimeout"),
        ctx.t("error.loginTimeout.hint"),
      );
    }
    // Real time: the approval comes from outside, whatever the time scale.
    await new Promise((done) => setTimeout(done, APPROVAL_POLL_MS));
  }
  removeFile(path);
}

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
  const how = browserLogin(ctx);
  const state = randomBytes(9).toString("base64url");
  const url = `${how.address}/authorize?client=yut-cli&state=${state}`;
  ctx.out.say(ctx.t("login.open", { url }));
  ctx.out.progress({ event: "authorize-url", url });
  if (how.approval) await awaitApproval(ctx, state);
  else await ctx.pause(BROWSER_WAIT_MS);
  const key = `yt-${randomBytes(18).toString("base64url")}`;
  return signIn(ctx, key, "YUT desktop");
}

export async function logout(ctx: Context, args: string[]) {
  parseArgs(ctx, args, { usage: "logout --json", words: 0 });
  const removed = forgetKey(ctx);
  ctx.out.say(ctx.t(removed ? "logout.done" : "logout.none"));
  return { signedOut: true, removed };
}
