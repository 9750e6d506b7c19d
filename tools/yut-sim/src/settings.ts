// The settings a connection writes into an agent's configuration file, and the file itself, so
// that connecting and disconnecting change a real file that the desktop application watches.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { configPath } from "./agents";
import { savedKey, keyPreview } from "./account";
import { GATEWAY_URL, type AgentProfile } from "./catalog";
import type { Context } from "./context";
import { removeFile, writeFileAtomic } from "./files";
import type { MessageKey } from "./messages";
import type { AgentState, Connection, State } from "./state";

export type Group =
  "gateway" | "key" | "cleared" | "model" | "catalog" | "session" | "profile" | "preference";

export interface Setting {
  key: string;
  /** What the file holds; the key itself for key settings. */
  written: string;
  /** What the program shows: a key is shortened. */
  shown: string;
  group: Group;
  purpose: MessageKey;
}

const OWN_URL: Record<AgentProfile["protocol"], string> = {
  anthropic: "https://api.provider-one.invalid",
  responses: "https://api.provider-two.invalid/v1",
  chat: "https://api.provider-three.invalid/v1",
};
const OWN_KEY = "sk-own-7Hq2xLm9Pd4RtV8w";

/** The settings an agent had of its own before it was connected. */
export function ownSettings(profile: AgentProfile): Setting[] {
  return [
    {
      key: profile.keys.url,
      written: OWN_URL[profile.protocol],
      shown: OWN_URL[profile.protocol],
      group: "gateway",
      purpose: "purpose.url",
    },
    {
      key: profile.keys.key,
      written: OWN_KEY,
      shown: keyPreview(OWN_KEY),
      group: "key",
      purpose: "purpose.key",
    },
  ];
}

/** What a connection of this agent writes, on the gateway or on its custom route. */
export function managedSettings(
  ctx: Context,
  state: State,
  profile: AgentProfile,
  agent: AgentState,
): Setting[] {
  const route = state.routes.find((candidate) => candidate.id === agent.routeId);
  const url = route?.baseUrl ?? GATEWAY_URL;
  const key = route === undefined ? (savedKey(ctx)?.key ?? "") : route.key;
  const settings: Setting[] = [
    { key: profile.keys.url, written: url, shown: url, group: "gateway", purpose: "purpose.url" },
    {
      key: profile.keys.key,
      written: key,
      shown: keyPreview(key),
      group: "key",
      purpose: "purpose.key",
    },
  ];
  if (profile.protocol === "anthropic" && profile.id === "claude-code") {
    settings.push({
      key: "ANTHROPIC_API_KEY",
      written: "",
      shown: "",
      group: "cleared",
      purpose: "purpose.cleared",
    });
  }
  if (agent.defaultModel !== null) {
    const model = agent.defaultModel;
    settings.push({
      key: profile.keys.model,
      written: model,
      shown: model,
      group: "model",
      purpose: "purpose.model",
    });
  }
  for (const field of profile.fields) {
    const value = agent.preferences[field.key];
    if (value !== undefined) {
      settings.push({
        key: field.key,
        written: value,
        shown: value,
        group: "preference",
        purpose: "purpose.preference",
      });
    }
  }
  return settings;
}

function render(path: string, settings: readonly Setting[]): string {
  if (path.endsWith(".toml")) {
    return (
      settings.map((setting) => `${setting.key} = ${JSON.stringify(setting.written)}`).join("\n") +
      "\n"
    );
  }
  const object: Record<string, string> = {};
  for (const setting of settings) object[setting.key] = setting.written;
  return JSON.stringify(object, null, 2) + "\n";
}

/** Writes the file as the agent's connection state says: managed settings, own ones, or none. */
export function writeAgentConfig(
  ctx: Context,
  state: State,
  profile: AgentProfile,
  agent: AgentState,
): void {
  const path = configPath(ctx, profile);
  if (path === null || profile.mode !== "persistent") return;
  // A connection made by the command line on its own ("foreign") wrote the same settings.
  const connected = ["connected", "connected-edited", "outdated", "foreign"].includes(
    agent.connection,
  );
  if (connected) {
    writeFileAtomic(path, render(path, managedSettings(ctx, state, profile, agent)));
    if (agent.ownSettings)
      writeFileAtomic(backupPath(ctx, profile), render(path, ownSettings(profile)));
  } else if (agent.ownSettings) {
    writeFileAtomic(path, render(path, ownSettings(profile)));
  } else {
    removeFile(path);
  }
}

export function backupPath(ctx: Context, profile: AgentProfile): string {
  return join(ctx.paths.agentsDir, profile.id, `${profile.configFile ?? "settings"}.yut-backup`);
}

export function configExists(ctx: Context, profile: AgentProfile): boolean {
  const path = configPath(ctx, profile);
  return path !== null && existsSync(path);
}

/** The text now in the file for one key, when the file holds it. */
export function currentValue(ctx: Context, profile: AgentProfile, key: string): string | null {
  const path = configPath(ctx, profile);
  if (path === null) return null;
  let text: string;
  try {
    text = readFileSync(path, "utf8");
  } catch {
    return null;
  }
  if (path.endsWith(".toml")) {
    const line = text.split("\n").find((candidate) => candidate.startsWith(`${key} = `));
    if (line === undefined) return null;
    try {
      return JSON.parse(line.slice(key.length + 3)) as string;
    } catch {
      return null;
    }
  }
  try {
    const value = (JSON.parse(text) as Record<string, unknown>)[key];
    return typeof value === "string" ? value : null;
  } catch {
    return null;
  }
}

/**
 * The connection as the agent's file shows it. A connection recorded as plain reads as
 * "broken-file" once its file is gone, "overridden" once another program rewrote the gateway
 * address, and "connected-edited" once a setting it wrote was changed by hand. The key is left out:
 * a replaced key is reported as an out-of-date connection instead.
 */
export function observedConnection(
  ctx: Context,
  state: State,
  profile: AgentProfile,
  agent: AgentState,
): Connection {
  const recorded = agent.connection;
  if (recorded !== "connected" && recorded !== "connected-edited") return recorded;
  if (profile.mode !== "persistent" || configPath(ctx, profile) === null) return recorded;
  // Without its route there is nothing to compare the file with.
  if (agent.routeId !== null && !state.routes.some((route) => route.id === agent.routeId)) {
    return recorded;
  }
  if (!configExists(ctx, profile)) return "broken-file";
  const settings = managedSettings(ctx, state, profile, agent).filter((s) => s.group !== "key");
  const differs = (setting: Setting) => currentValue(ctx, profile, setting.key) !== setting.written;
  if (settings.some((setting) => setting.group === "gateway" && differs(setting))) {
    return "overridden";
  }
  return settings.some(differs) ? "connected-edited" : recorded;
}
