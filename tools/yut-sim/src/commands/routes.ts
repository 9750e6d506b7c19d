// Custom model routes: listing, adding, removing, their models, and an agent's default route.
import { optionValue, optionValues, parseArgs, usageError } from "../args";
import { findAgent, hostOf, routesProblem } from "../agents";
import { GATEWAY_URL, type RouteProtocol } from "../catalog";
import type { Context } from "../context";
import { CliFailure } from "../output";
import { writeAgentConfig } from "../settings";
import { loadState, routesUnreadable, updateState, type RouteState, type State } from "../state";

const PROTOCOLS: readonly RouteProtocol[] = ["anthropic", "responses", "chat"];
const CONNECTED = ["connected", "connected-edited", "outdated"];

/**
 * The agents connected through a route that was replaced or removed keep its id, and what was
 * written into their files is out of date until they are updated or switched to another route.
 */
function routeChanged(state: State, id: string): void {
  for (const agent of Object.values(state.agents)) {
    if (agent.routeId === id && CONNECTED.includes(agent.connection)) {
      agent.connection = "outdated";
      agent.outdated = "route";
    }
  }
}

function routeRecord(route: RouteState) {
  return {
    id: route.id,
    name: route.name,
    source: "manual",
    protocols: route.protocols,
    baseUrl: route.baseUrl,
  };
}

/** The routes cannot be listed or changed while their file cannot be read. */
function readableRoutes(ctx: Context, state: State): State {
  if (!routesUnreadable(state)) return state;
  const problem = routesProblem(ctx);
  throw new CliFailure("YUT_ROUTES_UNREADABLE", problem.message, problem.hint);
}

export async function listRoutes(ctx: Context, args: string[]) {
  parseArgs(ctx, args, { usage: "route --json", words: 0 });
  const state = readableRoutes(ctx, loadState(ctx));
  const builtin = {
    id: "yut",
    name: "YutAI",
    source: "builtin",
    protocols: [...PROTOCOLS],
    baseUrl: GATEWAY_URL,
  };
  return [builtin, ...state.routes.map(routeRecord)];
}

function readKey(ctx: Context): string {
  const key = ctx.input().trim();
  if (key.length < 8 || /\s/.test(key)) {
    throw new CliFailure("YUT_KEY_MALFORMED", ctx.t("key.malformed"), ctx.t("route.key.hint"));
  }
  if (/invalid|revoked/i.test(key)) {
    throw new CliFailure("YUT_KEY_INVALID", ctx.t("route.key.refused"), ctx.t("route.key.hint"));
  }
  return key;
}

function checkUrl(ctx: Context, url: string | undefined, usage: string): string {
  if (url === undefined) throw usageError(ctx, "usage.missingOption", { name: "url" }, usage);
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    throw new CliFailure("YUT_ROUTE_URL", ctx.t("route.badUrl", { url }));
  }
  if (parsed.protocol !== "https:" && parsed.protocol !== "http:") {
    throw new CliFailure("YUT_ROUTE_URL", ctx.t("route.badUrl", { url }));
  }
  return url.replace(/\/+$/, "");
}

function slug(name: string): string {
  const base = name
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-|-$/g, "");
  return `r-${base === "" ? "route" : base}`;
}

export async function addRoute(ctx: Context, args: string[]) {
  const usage =
    "route add <anthropic|responses|chat>... --json --name=<name> --url=<address> [--model=<name>]... [--long-context=<name>]...";
  const parsed = parseArgs(ctx, args, {
    usage,
    words: [0, 3],
    values: ["name", "url", "model", "long-context"],
  });
  const protocols = parsed.words;
  for (const protocol of protocols) {
    if (!(PROTOCOLS as readonly string[]).includes(protocol))
      throw usageError(ctx, "usage.invalidValue", { value: protocol, name: "protocol" }, usage);
  }
  if (protocols.length === 0) throw usageError(ctx, "usage.noProtocol", {}, usage);
  const name = optionValue(parsed, "name")?.trim();
  if (name === undefined || name === "")
    throw usageError(ctx, "usage.missingOption", { name: "name" }, usage);
  const baseUrl = checkUrl(ctx, optionValue(parsed, "url"), usage);
  const models = optionValues(parsed, "model");
  const longContext = optionValues(parsed, "long-context");
  const stray = longContext.find((model) => !models.includes(model));
  if (stray !== undefined) throw usageError(ctx, "usage.longContext", { model: stray }, usage);
  const key = readKey(ctx);
  const route = updateState(ctx, (state) => {
    readableRoutes(ctx, state);
    const ordered = PROTOCOLS.filter((protocol) => protocols.includes(protocol));
    // A route with the same name is replaced in place: it keeps its id, so the agents that use
    // it go on using it with the new address and key.
    const same = state.routes.findIndex((existing) => existing.name === name);
    let id = same < 0 ? slug(name) : state.routes[same]!.id;
    for (let n = 2; same < 0 && state.routes.some((existing) => existing.id === id); n += 1)
      id = `${slug(name)}-${n}`;
    const added: RouteState = { id, name, protocols: ordered, baseUrl, key, models, longContext };
    if (same < 0) state.routes.push(added);
    else state.routes[same] = added;
    routeChanged(state, id);
    return added;
  });
  ctx.out.say(ctx.t("route.added", { name, host: hostOf(baseUrl) }));
  return routeRecord(route);
}

export async function removeRoute(ctx: Context, args: string[]) {
  const parsed = parseArgs(ctx, args, {
    usage: "route remove <route id> --json",
    words: 1,
  });
  const id = parsed.words[0]!;
  const name = updateState(ctx, (state) => {
    readableRoutes(ctx, state);
    const index = state.routes.findIndex((route) => route.id === id);
    const route = state.routes[index];
    if (route === undefined) {
      throw new CliFailure(
        "YUT_ROUTE_UNKNOWN",
        ctx.t("route.unknown", { id }),
        ctx.t("route.unknown.hint"),
      );
    }
    state.routes.splice(index, 1);
    routeChanged(state, id);
    return route.name;
  });
  ctx.out.say(ctx.t("route.removed", { name }));
  return { removed: id };
}

export async function routeModels(ctx: Context, args: string[]) {
  const usage = "route models --json --url=<address>";
  const parsed = parseArgs(ctx, args, { usage, words: 0, values: ["url"] });
  const url = checkUrl(ctx, optionValue(parsed, "url"), usage);
  readKey(ctx);
  const host = hostOf(url);
  if (/^(127\.|localhost)/.test(host))
    return ["qwen3-coder-30b", "llama-3.3-70b-instruct", "gpt-oss-20b"];
  return ["deepseek-chat", "deepseek-reasoner", "kimi-k2-0905", "glm-4.6"];
}

export async function routeDefault(ctx: Context, args: string[]) {
  const parsed = parseArgs(ctx, args, {
    usage: "route default <agent> <route id|yut> --json",
    words: 2,
  });
  const [agentId, routeId] = parsed.words as [string, string];
  const name = updateState(ctx, (state) => {
    const { profile, agent } = findAgent(ctx, state, agentId);
    const route = state.routes.find((candidate) => candidate.id === routeId);
    if (routeId !== "yut" && route === undefined) {
      throw new CliFailure(
        "YUT_ROUTE_UNKNOWN",
        ctx.t("route.unknown", { id: routeId }),
        ctx.t("route.unknown.hint"),
      );
    }
    if (route !== undefined && !route.protocols.includes(profile.protocol)) {
      throw new CliFailure(
        "YUT_ROUTE_PROTOCOL",
        ctx.t("route.protocol", { name: profile.name, route: route.name }),
      );
    }
    agent.routeId = route === undefined ? null : route.id;
    if (
      route !== undefined &&
      agent.defaultModel !== null &&
      !route.models.includes(agent.defaultModel)
    ) {
      agent.defaultModel = route.models[0] ?? agent.defaultModel;
    }
    if (CONNECTED.includes(agent.connection)) writeAgentConfig(ctx, state, profile, agent);
    return profile.name;
  });
  ctx.out.say(ctx.t("route.defaultSet", { name, route: routeId }));
  return { agent: agentId, route: routeId };
}
