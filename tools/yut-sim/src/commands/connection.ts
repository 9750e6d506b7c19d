// Connecting and disconnecting agents, their settings, and what a connection would change.
import { join } from "node:path";
import { keyPreview, requireSignIn } from "../account";
import { parseArgs, optionValue } from "../args";
import { configPath, findAgent, versionChecks, type Found } from "../agents";
import { MODELS, defaultModelFor, type AgentProfile } from "../catalog";
import type { Context } from "../context";
import { CliFailure } from "../output";
import {
  backupPath,
  configExists,
  currentValue,
  managedSettings,
  writeAgentConfig,
  type Setting,
} from "../settings";
import { loadState, updateState, type Connection, type State } from "../state";

const NOT_CONNECTABLE: readonly Connection[] = ["unsupported", "absent", "unreadable"];
const DISCONNECTABLE: readonly Connection[] = [
  "connected",
  "connected-edited",
  "broken-helper",
  "broken-file",
  "overridden",
  "standby",
  "outdated",
];
const CONNECTED: readonly Connection[] = ["connected", "connected-edited", "outdated"];
/** The connections whose settings were written into the agent's file. */
const WRITTEN: readonly Connection[] = [...CONNECTED, "broken-file", "overridden"];

function purpose(ctx: Context, setting: Setting) {
  return { text: ctx.t(setting.purpose) };
}

export async function connect(ctx: Context, args: string[]) {
  const parsed = parseArgs(ctx, args, {
    usage: "desktop connect <agent> [--route=own|yut|<route id>]",
    words: 1,
    values: ["route"],
  });
  const id = parsed.words[0]!;
  const route = optionValue(parsed, "route");
  const { name, target } = updateState(ctx, (state) => {
    const { profile, agent } = findAgent(ctx, state, id);
    if (NOT_CONNECTABLE.includes(agent.connection)) {
      throw new CliFailure(
        "YUT_NOT_CONNECTABLE",
        ctx.t("connect.refused", { name: profile.name, state: agent.connection }),
      );
    }
    if (route === "own") {
      if (!agent.ownSettings) {
        throw new CliFailure("YUT_NO_OWN_SETTINGS", ctx.t("connect.noOwn", { name: profile.name }));
      }
      Object.assign(agent, {
        connection: "standby",
        standby: false,
        routeId: null,
        outdated: null,
      });
      writeAgentConfig(ctx, state, profile, agent);
      return { name: profile.name, target: ctx.t("target.own") };
    }
    const routeId = route === undefined ? agent.routeId : route === "yut" ? null : route;
    const chosen = state.routes.find((candidate) => candidate.id === routeId);
    if (routeId !== null && chosen === undefined) {
      throw new CliFailure(
        "YUT_ROUTE_UNKNOWN",
        ctx.t("route.unknown", { id: routeId }),
        ctx.t("route.unknown.hint"),
      );
    }
    if (routeId === null) requireSignIn(ctx);
    Object.assign(agent, {
      connection: "connected",
      routeId,
      standby: agent.ownSettings,
      outdated: null,
      restartRequired: profile.surfaces.includes("desktop"),
    });
    if (profile.modelSelectable) {
      const models: readonly string[] = chosen?.models ?? MODELS;
      if (agent.defaultModel === null || !models.includes(agent.defaultModel)) {
        agent.defaultModel = chosen?.models[0] ?? defaultModelFor(profile);
      }
    }
    writeAgentConfig(ctx, state, profile, agent);
    return { name: profile.name, target: chosen?.name ?? "YutAI" };
  });
  ctx.out.say(ctx.t("connect.done", { name, target }));
  return { agent: id, connected: true };
}

export async function disconnect(ctx: Context, args: string[]) {
  const parsed = parseArgs(ctx, args, { usage: "desktop disconnect <agent>", words: 1 });
  const id = parsed.words[0]!;
  const profile = updateState(ctx, (state) => {
    const { profile, agent } = findAgent(ctx, state, id);
    if (!DISCONNECTABLE.includes(agent.connection)) {
      throw new CliFailure(
        "YUT_NOT_CONNECTED",
        ctx.t("disconnect.refused", { name: profile.name }),
      );
    }
    Object.assign(agent, {
      connection: "available",
      routeId: null,
      standby: false,
      outdated: null,
      restartRequired: profile.surfaces.includes("desktop"),
    });
    writeAgentConfig(ctx, state, profile, agent);
    return profile;
  });
  ctx.out.say(ctx.t("disconnect.done", { name: profile.name }));
  const notes = [];
  if (profile.id === "claude-code") {
    notes.push({ key: "setup.note.claudeSessions", text: ctx.t("note.sessions") });
  }
  if (profile.surfaces.includes("desktop")) {
    notes.push({ key: "setup.note.restart", text: ctx.t("note.restart", { name: profile.name }) });
  }
  return { notes };
}

function fieldOf(ctx: Context, profile: AgentProfile, key: string) {
  const field = profile.fields.find((candidate) => candidate.key === key);
  if (field === undefined) {
    throw new CliFailure(
      "YUT_FIELD_UNKNOWN",
      ctx.t("set.unknownField", { field: key, name: profile.name }),
    );
  }
  return field;
}

export async function set(ctx: Context, args: string[]) {
  const parsed = parseArgs(ctx, args, {
    usage: "desktop set <agent> <field> <value> [--dry-run]",
    words: 3,
    flags: ["dry-run"],
  });
  const [id, key, value] = parsed.words as [string, string, string];
  const dryRun = parsed.flags.has("dry-run");
  return updateState(ctx, (state) => {
    const { profile, agent } = findAgent(ctx, state, id);
    if (key === "model") {
      const route = state.routes.find((candidate) => candidate.id === agent.routeId);
      const models: readonly string[] = route?.models ?? MODELS;
      if (!profile.modelSelectable) {
        throw new CliFailure("YUT_FIELD_LOCKED", ctx.t("set.modelLocked", { name: profile.name }));
      }
      if (!models.includes(value)) {
        throw new CliFailure("YUT_MODEL_UNKNOWN", ctx.t("set.unknownModel", { model: value }));
      }
      if (!dryRun) agent.defaultModel = value;
    } else {
      const field = fieldOf(ctx, profile, key);
      const option = field.options.find((candidate) => candidate.value === value);
      if (value !== "default" && (option === undefined || option.supported === false)) {
        throw new CliFailure(
          "YUT_FIELD_VALUE",
          ctx.t("set.badValue", { value, field: field.label }),
        );
      }
      if (!dryRun) {
        if (value === "default") delete agent.preferences[key];
        else agent.preferences[key] = value;
      }
    }
    if (!dryRun) writeAgentConfig(ctx, state, profile, agent);
    const conflicts =
      key === "sandbox" && value === "danger-full-access"
        ? [
            {
              label: ctx.t("conflict.approvals"),
              value: "never",
              reason: { text: ctx.t("conflict.approvals.reason") },
            },
          ]
        : [];
    return key === "model" ? { conflicts, applies: "new-session" } : { conflicts };
  });
}

function previewEntry(ctx: Context, setting: Setting) {
  return {
    key: setting.key,
    value: setting.shown,
    group: setting.group,
    purpose: purpose(ctx, setting),
  };
}

export async function preview(ctx: Context, args: string[]) {
  const parsed = parseArgs(ctx, args, { usage: "desktop preview <agent>", words: 1 });
  const state = loadState(ctx);
  const { profile, agent } = findAgent(ctx, state, parsed.words[0]!);
  const file =
    configPath(ctx, profile) ?? join(ctx.paths.agentsDir, profile.id, "launch-profile.json");
  const wanted = {
    ...agent,
    defaultModel: agent.defaultModel ?? (profile.modelSelectable ? defaultModelFor(profile) : null),
  };
  const writes = managedSettings(ctx, state, profile, wanted);
  // What the file holds now under the keys a connection writes, whoever wrote it.
  const replaces = writes.flatMap((setting): Setting[] => {
    const current = currentValue(ctx, profile, setting.key);
    if (current === null || current === setting.written) return [];
    const shown = setting.group === "key" ? keyPreview(current) : current;
    return [{ ...setting, written: current, shown }];
  });
  return {
    file,
    exists: configExists(ctx, profile),
    replaces: replaces.map((setting) => previewEntry(ctx, setting)),
    writes: writes.map((setting) => previewEntry(ctx, setting)),
    ownedFiles: agent.ownSettings
      ? [
          {
            path: backupPath(ctx, profile),
            group: "profile",
            purpose: { text: ctx.t("purpose.backup") },
          },
        ]
      : [],
  };
}

function configState(ctx: Context, found: Found): string {
  const connection = found.agent.connection;
  if (connection === "unreadable") return "unreadable";
  if (WRITTEN.includes(connection) && !configExists(ctx, found.profile)) return "file-gone";
  return connection === "connected-edited" ? "edited" : "intact";
}

// What the gateway's model list gained and lost since the connection was written.
const MODELS_DIFF = { added: ["gpt-5-mini"], removed: ["o4-mini"] };

/** The settings an update would rewrite: those whose value in the file is not the wanted one. */
function changes(ctx: Context, state: State, found: Found) {
  const { profile, agent } = found;
  const differing = managedSettings(ctx, state, profile, agent).flatMap((setting) => {
    const current = currentValue(ctx, profile, setting.key);
    if (current === setting.written) return [];
    const written = current === null || setting.group !== "key" ? current : keyPreview(current);
    return [{ key: setting.key, written, wanted: setting.shown }];
  });
  if (agent.outdated !== "models") return differing;
  const list = (models: string[]) => models.join(", ");
  const kept = ["gpt-5", "gpt-5-codex"];
  return [
    ...differing,
    {
      key: "models",
      written: list([...MODELS_DIFF.removed, ...kept]),
      wanted: list([...kept, ...MODELS_DIFF.added]),
    },
  ];
}

export async function config(ctx: Context, args: string[]) {
  const parsed = parseArgs(ctx, args, { usage: "desktop config <agent>", words: 1 });
  const state = loadState(ctx);
  const found = findAgent(ctx, state, parsed.words[0]!);
  const { profile, agent } = found;
  const file = configPath(ctx, profile);
  if (file === null) {
    throw new CliFailure("YUT_NO_CONFIG", ctx.t("config.none", { name: profile.name }));
  }
  const written = WRITTEN.includes(agent.connection) && configExists(ctx, profile);
  const items = managedSettings(ctx, state, profile, agent).map((setting) => {
    const current = currentValue(ctx, profile, setting.key);
    const item: Record<string, unknown> = {
      key: setting.key,
      value: setting.shown,
      current: setting.group === "key" || current === setting.written ? null : current,
      group: setting.group,
      purpose: purpose(ctx, setting),
    };
    // Settings changed or taken out of the file since the connection wrote them.
    if (written && setting.group !== "key" && current !== setting.written) {
      item.state = current === null ? "missing" : "edited";
    }
    if (setting.group === "preference") item.onDisconnect = "keep";
    return item;
  });
  const outdated = agent.connection === "outdated" ? { reason: agent.outdated } : null;
  return {
    file,
    state: configState(ctx, found),
    items,
    ownedFiles: agent.ownSettings
      ? [
          {
            path: backupPath(ctx, profile),
            purpose: { text: ctx.t("purpose.backup") },
            exists: agent.standby,
          },
        ]
      : [],
    kept: profile.fields
      .filter((field) => agent.preferences[field.key] !== undefined)
      .map((field) => field.key),
    backup: agent.standby ? backupPath(ctx, profile) : null,
    outdated,
    changes: outdated === null ? [] : changes(ctx, state, found),
    models: outdated !== null && agent.outdated === "models" ? MODELS_DIFF : null,
    fields: profile.fields.map((field) => {
      const value = agent.preferences[field.key] ?? "default";
      const editable = CONNECTED.includes(agent.connection) || agent.connection === "standby";
      return {
        key: field.key,
        label: field.label,
        description: field.description,
        applies: field.applies,
        value,
        resolved: value === "default" ? field.resolved : null,
        editable,
        reason: editable ? null : { text: ctx.t("field.locked") },
        options: field.options.map((option) => ({
          value: option.value,
          label: option.label,
          supported: option.supported !== false,
          reason: option.supported === false ? { text: ctx.t("field.unsupported") } : null,
          note: option.note ?? null,
          risk: option.risk ?? "normal",
        })),
      };
    }),
  };
}

export async function versions(ctx: Context, args: string[]) {
  const parsed = parseArgs(ctx, args, { usage: "desktop versions <agent>", words: 1 });
  const surfaces = updateState(ctx, (state: State) => {
    const found = findAgent(ctx, state, parsed.words[0]!);
    found.agent.stale = [];
    return versionChecks(found, true);
  });
  return { surfaces };
}
