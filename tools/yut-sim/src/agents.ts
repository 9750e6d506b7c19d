// One agent as the program reports it: the catalogue's facts joined with its state.
import { join } from "node:path";
import { agentSpec, type AgentProfile, type Surface } from "./catalog";
import type { Context } from "./context";
import { CliFailure } from "./output";
import { routesUnreadable, type AgentState, type RouteState, type State } from "./state";

export interface Found {
  profile: AgentProfile;
  agent: AgentState;
}

export function findAgent(ctx: Context, state: State, id: string): Found {
  const profile = agentSpec(id);
  const agent = state.agents[id];
  if (profile === undefined || agent === undefined) {
    throw new CliFailure(
      "YUT_AGENT_UNKNOWN",
      ctx.t("agent.unknown", { id }),
      ctx.t("agent.unknown.hint"),
    );
  }
  return { profile, agent };
}

export function configPath(ctx: Context, profile: AgentProfile): string | null {
  return profile.configFile === null
    ? null
    : join(ctx.paths.agentsDir, profile.id, profile.configFile);
}

export function appPath(ctx: Context, profile: AgentProfile): string {
  return join(ctx.paths.appsDir, profile.name);
}

/** Numeric order of dotted versions; enough for the versions this program reports. */
export function compareVersions(a: string, b: string): number {
  const left = a.split(/[.-]/).map(Number);
  const right = b.split(/[.-]/).map(Number);
  for (let i = 0; i < Math.max(left.length, right.length); i += 1) {
    const difference = (left[i] ?? 0) - (right[i] ?? 0);
    if (difference !== 0) return Math.sign(difference);
  }
  return 0;
}

export function versionChecks(found: Found, fresh: boolean) {
  return found.profile.forms.map((form) => {
    const installed = found.agent.versions[form.surface];
    let check = "current";
    if (installed === undefined) check = "not-installed";
    else if (compareVersions(installed, form.latest) < 0) check = "update-available";
    return {
      surface: form.surface,
      check,
      latest: form.latest,
      fresh: fresh || !found.agent.stale.includes(form.surface),
    };
  });
}

export function isInstalled(agent: AgentState): boolean {
  return Object.keys(agent.versions).length > 0;
}

export function routesFor(profile: AgentProfile, routes: readonly RouteState[]) {
  return routes
    .filter((route) => route.protocols.includes(profile.protocol))
    .map((route) => ({
      id: route.id,
      name: route.name,
      host: hostOf(route.baseUrl),
      source: "manual",
    }));
}

export function routesProblem(ctx: Context) {
  return {
    message: ctx.t("routes.unreadable", { file: ctx.paths.routes }),
    hint: ctx.t("routes.unreadable.hint"),
  };
}

export function hostOf(url: string): string {
  try {
    return new URL(url).host;
  } catch {
    return url;
  }
}

export function agentRecord(ctx: Context, state: State, found: Found) {
  const { profile, agent } = found;
  const installedForm = (surface: Surface) => agent.versions[surface] ?? null;
  const unreadable = agent.connection === "unreadable";
  return {
    id: profile.id,
    name: profile.name,
    connection: agent.connection,
    mode: profile.mode,
    surfaces: profile.surfaces,
    experimental: profile.experimental,
    installed: isInstalled(agent),
    appPath: installedForm("app") === null ? null : appPath(ctx, profile),
    appVersion: installedForm("app"),
    cliVersion: installedForm("cli"),
    versions: versionChecks(found, false),
    configFile: configPath(ctx, profile),
    routeId: agent.routeId,
    routes: routesFor(profile, state.routes),
    standby: agent.standby,
    defaultModel: agent.defaultModel,
    modelSelectable: profile.modelSelectable,
    outdated: agent.connection === "outdated" ? agent.outdated : null,
    problem: unreadable
      ? {
          message: ctx.t("agent.unreadable", { name: profile.name }),
          hint: ctx.t("agent.unreadable.hint"),
        }
      : null,
    routesProblem: routesUnreadable(state) ? routesProblem(ctx) : null,
    restartRequired: agent.restartRequired,
    confirms: profile.confirms,
    installable: profile.forms.some((form) => form.way !== "page"),
    downloadUrl: profile.downloadUrl,
    installs: profile.forms.map((form) => ({
      surface: form.surface,
      installed: agent.versions[form.surface] !== undefined,
      way: form.way,
      removal: form.removal,
    })),
    bundledCode: agent.versions.app === undefined ? null : agent.bundledCode,
  };
}
