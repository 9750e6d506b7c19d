// The sign-in: the key saved in "credentials.json" of the data folder, or `YUT_API_KEY`, and the
// account facts the gateway would report for it.
import { readJson, removeFile, writeJson } from "./files";
import type { Context } from "./context";
import { CliFailure } from "./output";
import type { AccountState } from "./state";

export const KEY_PREFIX = "yt-";
const KEY_SHAPE = /^yt-[A-Za-z0-9_-]{20,}$/;

export interface SavedKey {
  key: string;
  name: string | null;
  source: "env" | "file";
}

export function envKey(ctx: Context): string | undefined {
  const key = ctx.env.YUT_API_KEY;
  return key !== undefined && key !== "" ? key : undefined;
}

export function savedKey(ctx: Context): SavedKey | null {
  const fromEnv = envKey(ctx);
  if (fromEnv !== undefined) return { key: fromEnv, name: null, source: "env" };
  const saved = readJson(ctx.paths.credentials);
  if (typeof saved !== "object" || saved === null) return null;
  const { key, name } = saved as { key?: unknown; name?: unknown };
  if (typeof key !== "string") return null;
  return { key, name: typeof name === "string" ? name : null, source: "file" };
}

export function keyPreview(key: string): string {
  return key.length <= 10 ? key : `${key.slice(0, 6)}…${key.slice(-4)}`;
}

/** A malformed key and a key the gateway refuses ("invalid" or "revoked" in it) are refused here. */
export function checkKey(ctx: Context, key: string): void {
  if (!KEY_SHAPE.test(key)) {
    throw new CliFailure("YUT_KEY_MALFORMED", ctx.t("key.malformed"), ctx.t("key.malformed.hint"));
  }
  if (/invalid|revoked/i.test(key)) {
    throw new CliFailure("YUT_KEY_INVALID", ctx.t("key.invalid"), ctx.t("key.invalid.hint"));
  }
}

export function saveKey(ctx: Context, key: string, name: string | null): void {
  writeJson(ctx.paths.credentials, { key, name, savedAt: new Date(ctx.now()).toISOString() });
}

export function forgetKey(ctx: Context): boolean {
  return removeFile(ctx.paths.credentials);
}

export function accountRecord(ctx: Context, facts: AccountState) {
  const saved = savedKey(ctx);
  if (saved === null) return null;
  const expiresAt =
    facts.daysLeft === null ? null : Math.floor(ctx.now() / 1000) + facts.daysLeft * 86_400;
  return {
    check: facts.check,
    daysLeft: facts.daysLeft,
    balance: facts.balance,
    unlimited: facts.unlimited,
    keyAvailable: facts.unlimited ? null : facts.keyAvailable,
    keyUsed: facts.keyUsed,
    keyPreview: keyPreview(saved.key),
    keyName: saved.name,
    source: saved.source,
    expiresAt,
  };
}

export function requireSignIn(ctx: Context): SavedKey {
  const saved = savedKey(ctx);
  if (saved === null) {
    throw new CliFailure("YUT_NOT_SIGNED_IN", ctx.t("auth.required"), ctx.t("auth.required.hint"));
  }
  return saved;
}
