// The agents this program knows, with what never changes about them: names, forms, how each form
// is installed and removed, where the configuration lives, and which preferences can be set.

export type Surface = "app" | "cli";
export type RouteProtocol = "anthropic" | "responses" | "chat";

export interface FormSpec {
  surface: Surface;
  way: "command" | "handoff" | "page";
  removal: "trash" | "command" | "settings" | null;
  latest: string;
  /** Download size in bytes, for the progress events. */
  size: number;
  /** The command an install or removal runs, as a person would type it. */
  installCommand: string;
  removeCommand: string;
  /** An app that comes as an archive: unpacked and revealed rather than installed. */
  portable?: boolean;
}

export interface OptionSpec {
  value: string;
  label: string;
  supported?: boolean;
  note?: string;
  risk?: "high";
}

export interface FieldSpec {
  key: string;
  label: string;
  description: string;
  applies: "immediate" | "new-session" | "no-restart" | "restart";
  resolved: string | null;
  options: OptionSpec[];
}

export interface AgentProfile {
  id: string;
  name: string;
  surfaces: ("desktop" | "cli")[];
  mode: "persistent" | "launch";
  experimental: boolean;
  confirms: { connect: boolean; disconnect: boolean };
  forms: FormSpec[];
  /** The configuration file's name, for agents whose settings a connection writes. */
  configFile: string | null;
  /** The settings key under which the gateway's address is written. */
  keys: { url: string; key: string; model: string };
  protocol: RouteProtocol;
  sessions: { supported: boolean; deletable: boolean };
  modelSelectable: boolean;
  downloadUrl: string | null;
  bundledCode: string | null;
  fields: FieldSpec[];
}

const npm = (pkg: string) => `npm install -g ${pkg}@latest`;
const npmRemove = (pkg: string) => `npm uninstall -g ${pkg}`;

const cliForm = (pkg: string, latest: string, size: number): FormSpec => ({
  surface: "cli",
  way: "command",
  removal: "command",
  latest,
  size,
  installCommand: npm(pkg),
  removeCommand: npmRemove(pkg),
});

const appForm = (
  name: string,
  latest: string,
  size: number,
  way: FormSpec["way"],
  removal: FormSpec["removal"],
): FormSpec => ({
  surface: "app",
  way,
  removal,
  latest,
  size,
  installCommand: `${name}-Setup-${latest}-x64.exe /S`,
  removeCommand: `"${name}\\Uninstall ${name}.exe" /S`,
});

const permissionField: FieldSpec = {
  key: "permissions",
  label: "Permission mode",
  description: "How much the agent may do without asking first.",
  applies: "new-session",
  resolved: "ask",
  options: [
    { value: "ask", label: "Ask every time" },
    { value: "accept-edits", label: "Accept file edits" },
    { value: "bypass", label: "Never ask", risk: "high", note: "Runs commands without asking." },
  ],
};

const effortField: FieldSpec = {
  key: "effort",
  label: "Reasoning effort",
  description: "How long the model thinks before it answers.",
  applies: "immediate",
  resolved: "medium",
  options: [
    { value: "low", label: "Low" },
    { value: "medium", label: "Medium" },
    { value: "high", label: "High" },
    { value: "max", label: "Maximum", supported: false },
  ],
};

const sandboxField: FieldSpec = {
  key: "sandbox",
  label: "Sandbox",
  description: "Where the agent may write files and whether it may reach the network.",
  applies: "restart",
  resolved: "workspace-write",
  options: [
    { value: "read-only", label: "Read only" },
    { value: "workspace-write", label: "Project folder" },
    { value: "danger-full-access", label: "Full access", risk: "high" },
  ],
};

const anthropicKeys = {
  url: "ANTHROPIC_BASE_URL",
  key: "ANTHROPIC_AUTH_TOKEN",
  model: "ANTHROPIC_MODEL",
};
const openaiKeys = { url: "base_url", key: "api_key", model: "model" };

// What most agents share; each entry below says only how it differs.
function agent(
  profile: Partial<AgentProfile> & Pick<AgentProfile, "id" | "name" | "forms" | "configFile">,
): AgentProfile {
  return {
    surfaces: ["cli"],
    mode: "persistent",
    experimental: false,
    confirms: { connect: false, disconnect: false },
    keys: openaiKeys,
    protocol: "chat",
    sessions: { supported: false, deletable: false },
    modelSelectable: true,
    downloadUrl: null,
    bundledCode: null,
    fields: [],
    ...profile,
  };
}

export const AGENTS: readonly AgentProfile[] = [
  agent({
    id: "claude-desktop",
    name: "Claude Desktop",
    surfaces: ["desktop"],
    confirms: { connect: true, disconnect: true },
    forms: [appForm("Claude", "1.0.1768", 148_897_792, "handoff", "trash")],
    configFile: "claude_desktop_config.json",
    keys: { url: "gatewayBaseUrl", key: "gatewayApiKey", model: "defaultModel" },
    protocol: "anthropic",
    downloadUrl: "https://download.yut.invalid/agents/claude-desktop",
    bundledCode: "2.1.4",
  }),
  agent({
    id: "claude-code",
    name: "Claude Code",
    confirms: { connect: true, disconnect: true },
    forms: [cliForm("claude-code", "2.1.4", 61_472_768)],
    configFile: "settings.json",
    keys: anthropicKeys,
    protocol: "anthropic",
    sessions: { supported: true, deletable: true },
    fields: [permissionField, effortField],
  }),
  agent({
    id: "codex",
    name: "Codex",
    surfaces: ["desktop", "cli"],
    confirms: { connect: false, disconnect: true },
    forms: [
      { ...appForm("Codex", "26.1.3", 201_326_592, "handoff", "trash"), portable: true },
      cliForm("codex", "0.98.0", 34_603_008),
    ],
    configFile: "config.toml",
    protocol: "responses",
    sessions: { supported: true, deletable: true },
    downloadUrl: "https://download.yut.invalid/agents/codex",
    fields: [sandboxField, effortField],
  }),
  agent({
    id: "copilot",
    name: "GitHub Copilot",
    mode: "launch",
    forms: [cliForm("copilot", "0.0.388", 28_311_552)],
    configFile: null,
    modelSelectable: false,
  }),
  agent({
    id: "grok",
    name: "Grok",
    forms: [cliForm("grok-cli", "1.3.0", 19_922_944)],
    configFile: "user-settings.json",
    keys: { url: "baseURL", key: "apiKey", model: "defaultModel" },
  }),
  agent({
    id: "hermes",
    name: "Hermes",
    mode: "launch",
    experimental: true,
    forms: [
      {
        surface: "cli",
        way: "page",
        removal: null,
        latest: "0.6.2",
        size: 0,
        installCommand: "",
        removeCommand: "",
      },
    ],
    configFile: null,
    modelSelectable: false,
    downloadUrl: "https://download.yut.invalid/agents/hermes",
  }),
  agent({
    id: "kilo",
    name: "Kilo Code",
    forms: [cliForm("kilocode", "0.18.1", 41_943_040)],
    configFile: "kilo.json",
    keys: { url: "baseUrl", key: "apiKey", model: "model" },
    sessions: { supported: true, deletable: false },
  }),
  agent({
    id: "opencode",
    name: "OpenCode",
    forms: [cliForm("opencode-ai", "1.0.160", 52_428_800)],
    configFile: "opencode.json",
    keys: {
      url: "provider.yut.options.baseURL",
      key: "provider.yut.options.apiKey",
      model: "model",
    },
    sessions: { supported: true, deletable: false },
  }),
  agent({
    id: "pi",
    name: "Pi",
    experimental: true,
    forms: [cliForm("pi-coding-agent", "0.27.5", 12_582_912)],
    configFile: "models.json",
    keys: { url: "providers.yut.baseUrl", key: "providers.yut.apiKey", model: "defaultModel" },
    modelSelectable: false,
  }),
  agent({
    id: "qwen",
    name: "Qwen Code",
    forms: [cliForm("qwen-code", "0.5.2", 38_797_312)],
    configFile: "settings.json",
    keys: { url: "OPENAI_BASE_URL", key: "OPENAI_API_KEY", model: "OPENAI_MODEL" },
    sessions: { supported: true, deletable: true },
  }),
  agent({
    id: "workbuddy",
    name: "WorkBuddy",
    surfaces: ["desktop"],
    confirms: { connect: true, disconnect: false },
    forms: [appForm("WorkBuddy", "3.2.1", 88_342_528, "handoff", "settings")],
    configFile: "workbuddy.json",
    keys: { url: "endpoint", key: "token", model: "model" },
    protocol: "anthropic",
    downloadUrl: "https://download.yut.invalid/agents/workbuddy",
  }),
];

export function agentSpec(id: string): AgentProfile | undefined {
  return AGENTS.find((agent) => agent.id === id);
}

/** The gateway's models, in the order the gateway lists them. */
export const MODELS = [
  "claude-sonnet-4-5",
  "claude-opus-4-1",
  "claude-haiku-4-5",
  "gpt-5",
  "gpt-5-codex",
  "gpt-5-mini",
  "gpt-5-nano",
  "gpt-4.1",
  "gpt-4.1-mini",
  "gpt-4o",
  "gpt-4o-mini",
  "gemini-2.5-pro",
  "gemini-2.5-flash",
  "deepseek-v3.1",
  "qwen3-coder-plus",
  "kimi-k2-0905",
  "glm-4.6",
] as const;

/** The models a speed test without arguments measures. */
export const DEFAULT_SPEED_MODELS = ["claude-sonnet-4-5", "gpt-5"] as const;

/** The default model of an agent on the gateway, by the protocol it speaks. */
export function defaultModelFor(profile: AgentProfile): string {
  return profile.protocol === "anthropic" ? "claude-sonnet-4-5" : "gpt-5-codex";
}

export const GATEWAY_HOST = "gateway.yut.invalid";
export const GATEWAY_URL = `https://${GATEWAY_HOST}`;
export const CONSOLE_URL = "https://console.yut.invalid";
export const VERSION = "1.12.0";
