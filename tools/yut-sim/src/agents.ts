// One agent as the program reports it: the catalogue's facts joined with its state.
import { join } from "node:path";
import { agentSpec, type AgentSpec, type Surface } from "./catalog";
import type { Context } from "./context";
import { CliFailure } from "./output";
import type { AgentState, RouteState, State } from "./state";

export interface Found {
  spec: AgentSpec;
  agent: AgentState;
}

export function findAgent(ctx: Context, state: State, id: string): Found {
  const spec = agentSpec(id);
  const agent = state.agents[id];
  if (spec === undefined || agent === undefined) {
    throw new CliFailure(
      "YUT_AGENT_UNKNOWN",
      ctx.t("agent.unknown", { id }),
      ctx.t("agent.unknown.hint"),
    );
  }
  return { spec, agent };
}

export function configPath(ctx: Context, spec: AgentSpec): string | null {
  return spec.configFile === null ? null : join(ctx.paths.agentsDir, spec.id, spec.configFile);
}

export function appPath(ctx: Context, spec: AgentSpec): string {
  return join(ctx.paths.appsDir, spec.name);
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
  return found.spec.forms.map((form) => {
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

export function routesFor(spec: AgentSpec, routes: readonly RouteState[]) {
  return routes
    .filter((route) => route.protocols.includes(spec.protocol))
    .map((route) => ({
      id: route.id,
      name: route.name,
      host: hostOf(route.baseUrl),
      source: "manual",
    }));
}

export function hostOf(url: string): string {
  try {
    return new URL(url).host;
  } catch {
    return url;
  }
}

export function agentRecord(ctx: Context, state: State, found: Found) {
  const { spec, agent } = found;
  const installedForm = (surface: Surface) => agent.versions[surface] ?? null;
  const unreadable = agent.connection === "unreadable";
  return {
    id: spec.id,
    name: spec.name,
    connection: agent.connection,
    mode: spec.mode,
    surfaces: spec.surfaces,
    experimental: spec.experimental,
    installed: isInstalled(agent),
    appPath: installedForm("app") === null ? null : appPath(ctx, spec),
    appVersion: installedForm("app"),
    cliVersion: installedForm("cli"),
    versions: versionChecks(found, false),
    configFile: configPath(ctx, spec),
    routeId: agent.routeId,
    routes: routesFor(spec, state.routes),
    standby: agent.standby,
    defaultModel: agent.defaultModel,
    modelSelectable: spec.modelSelectable,
    outdated: agent.connection === "outdated" ? agent.outdated : null,
    problem: unreadable
      ? {
          message: ctx.t("agent.unreadable", { name: spec.name }),
          hint: ctx.t("agent.unreadable.hint"),
        }
      : null,
    routesProblem: null,
    restartRequired: agent.restartRequired,
    confirms: spec.confirms,
    installable: spec.forms.some((form) => form.way !== "page"),
    downloadUrl: spec.downloadUrl,
    installs: spec.forms.map((form) => ({
      surface: form.surface,
      installed: agent.versions[form.surface] !== undefined,
      way: form.way,
      removal: form.removal,
    })),
    bundledCode: agent.versions.app === undefined ? null : agent.bundledCode,
  };
}
