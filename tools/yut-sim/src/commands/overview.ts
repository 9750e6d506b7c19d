// The overview: every agent, the recent projects, the account. Its standard output is also kept
// in the cache folder as the remembered overview the desktop application shows at start.
import { accountRecord } from "../account";
import { parseArgs } from "../args";
import { agentRecord, findAgent } from "../agents";
import { AGENTS, GATEWAY_HOST, VERSION } from "../catalog";
import type { Context } from "../context";
import { readJson, writeFileAtomic } from "../files";
import { loadState } from "../state";

export interface RecentEntry {
  agent: string;
  dir: string | null;
  at: number;
}

export function readRecents(ctx: Context): RecentEntry[] {
  const value = readJson(ctx.paths.recents);
  if (!Array.isArray(value)) return [];
  return value.filter(
    (entry): entry is RecentEntry =>
      typeof entry === "object" &&
      entry !== null &&
      typeof entry.agent === "string" &&
      (entry.dir === null || typeof entry.dir === "string") &&
      typeof entry.at === "number",
  );
}

export function buildOverview(ctx: Context) {
  const state = loadState(ctx);
  return {
    agents: AGENTS.map((profile) => agentRecord(ctx, state, findAgent(ctx, state, profile.id))),
    recents: readRecents(ctx),
    account: accountRecord(ctx, state.account),
    gatewayHost: GATEWAY_HOST,
    version: VERSION,
  };
}

export async function overview(ctx: Context, args: string[]) {
  parseArgs(ctx, args, { usage: "desktop overview", words: 0 });
  return buildOverview(ctx);
}

/** After the reply: the run's whole standard output becomes the remembered overview. */
export function rememberOverview(ctx: Context): void {
  writeFileAtomic(ctx.paths.overviewCache, ctx.out.written());
}
