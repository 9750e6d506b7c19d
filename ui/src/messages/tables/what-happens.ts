// What connecting does: the headline of the changes and the points of each agent's explanation.
import type { FeatureTable } from "./types";

export const whatHappensTexts = {
  "main.whatHappens.title": { zh: "关于接入", en: "About connecting" },
  "main.whatHappens.headline.modify": {
    zh: "修改 {file} 中的 {count} 项设置",
    en: "Changes {count} settings in {file}",
  },
  "main.whatHappens.headline.modifyOwned": {
    zh: "修改 {file} 中的 {count} 项设置，另外创建 {owned} 个文件",
    en: "Changes {count} settings in {file} and creates {owned} more files",
  },
  "main.whatHappens.headline.create": {
    zh: "创建 {file}，写入 {count} 项设置",
    en: "Creates {file} with {count} settings",
  },
  "main.whatHappens.headline.createOwned": {
    zh: "创建 {file}，写入 {count} 项设置，另外创建 {owned} 个文件",
    en: "Creates {file} with {count} settings, plus {owned} more files",
  },
  "main.whatHappens.headline.pending": { zh: "配置改动", en: "Config changes" },

  "main.whatHappens.generic.summary": {
    zh: "YUT 只改动接入需要的设置，并记下原来的值。",
    en: "YUT changes only the settings connecting needs and remembers what they were.",
  },
  "main.whatHappens.generic.1.title": { zh: "随时可以断开", en: "You can disconnect at any time" },
  "main.whatHappens.generic.1.body": {
    zh: "断开后，YUT 写入的设置会被移除，原来的值会恢复。",
    en: "Disconnecting removes what YUT wrote and puts the original values back.",
  },

  "main.whatHappens.claude-code.summary": {
    zh: "Claude Code 改为经由 YutAI 发送请求，API 密钥由 YUT 自带的程序读取，不写入配置文件。",
    en: "Claude Code sends its requests through YutAI; the API key is read by the program bundled with YUT and never written into the config file.",
  },
  "main.whatHappens.claude-code.1.title": {
    zh: "新会话立即生效",
    en: "New sessions use it at once",
  },
  "main.whatHappens.claude-code.1.body": {
    zh: "已经打开的会话需要重新打开，才会用上新的设置。",
    en: "Sessions that are already open pick up the new settings once you reopen them.",
  },
  "main.whatHappens.claude-code.2.title": {
    zh: "随时可以断开",
    en: "You can disconnect at any time",
  },
  "main.whatHappens.claude-code.2.body": {
    zh: "断开后，settings.json 会恢复到接入前的样子，你之后做的修改会保留。",
    en: "Disconnecting restores settings.json to how it was before; edits you made since are kept.",
  },

  "main.whatHappens.codex.summary": {
    zh: "Codex 新增一个指向 YutAI 的模型提供方，API 密钥由 YUT 自带的程序读取。",
    en: "Codex gets a model provider that points at YutAI; the API key is read by the program bundled with YUT.",
  },
  "main.whatHappens.codex.1.title": { zh: "新会话立即生效", en: "New sessions use it at once" },
  "main.whatHappens.codex.1.body": {
    zh: "正在运行的 Codex 会话需要重新打开，才会用上新的提供方。",
    en: "Running Codex sessions pick up the new provider once you reopen them.",
  },
  "main.whatHappens.codex.2.title": { zh: "随时可以断开", en: "You can disconnect at any time" },
  "main.whatHappens.codex.2.body": {
    zh: "断开后，config.toml 会恢复到接入前的样子。",
    en: "Disconnecting restores config.toml to how it was before.",
  },

  "main.whatHappens.claude-desktop.headline.modify": {
    zh: "在 {file} 中写入 {count} 项设置",
    en: "Writes {count} settings into {file}",
  },
  "main.whatHappens.claude-desktop.headline.modifyOwned": {
    zh: "在 {file} 中写入 {count} 项设置，共涉及 {files} 个文件",
    en: "Writes {count} settings into {file}, {files} files in all",
  },
  "main.whatHappens.claude-desktop.headline.create": {
    zh: "为 Claude 创建 {file}，写入 {count} 项设置",
    en: "Creates {file} for Claude with {count} settings",
  },
  "main.whatHappens.claude-desktop.headline.createOwned": {
    zh: "为 Claude 创建 {file}，写入 {count} 项设置，另外创建 {owned} 个文件",
    en: "Creates {file} and {owned} more files for Claude with {count} settings",
  },
  "main.whatHappens.claude-desktop.summary": {
    zh: "Claude 改为使用 YutAI 的模型，你的对话和其他设置保持不变。",
    en: "Claude switches to YutAI models; your conversations and other settings stay as they are.",
  },
  "main.whatHappens.claude-desktop.1.title": {
    zh: "设置写入 Claude 的配置目录",
    en: "Settings go into Claude’s config folder",
  },
  "main.whatHappens.claude-desktop.1.body": {
    zh: "YUT 只写入接入需要的设置，并先备份原始文件。",
    en: "YUT writes only the settings connecting needs and backs up the original file first.",
  },
  "main.whatHappens.claude-desktop.2.title": {
    zh: "Claude 需要重启",
    en: "Claude needs to restart",
  },
  "main.whatHappens.claude-desktop.2.body": {
    zh: "如果 Claude 正在运行，YUT 会先退出它，接入完成后重新打开。",
    en: "If Claude is running, YUT quits it first and reopens it once connected.",
  },
  "main.whatHappens.claude-desktop.3.title": {
    zh: "随时可以断开",
    en: "You can disconnect at any time",
  },
  "main.whatHappens.claude-desktop.3.body": {
    zh: "断开后，Claude 会恢复使用原来的设置。",
    en: "Disconnecting puts Claude back on its original settings.",
  },

  "main.whatHappens.workbuddy.headline.modify": {
    zh: "在 {file} 中加入 YutAI 的模型",
    en: "Adds YutAI models to {file}",
  },
  "main.whatHappens.workbuddy.headline.create": {
    zh: "创建 {file}，加入 YutAI 的模型",
    en: "Creates {file} with YutAI models",
  },
  "main.whatHappens.workbuddy.summary": {
    zh: "WorkBuddy 的模型列表中会多出 YutAI 的模型，原有模型不受影响。",
    en: "YutAI models are added to the WorkBuddy model list; its own models are not affected.",
  },
  "main.whatHappens.workbuddy.1.title": {
    zh: "API 密钥写入 WorkBuddy 的配置",
    en: "The API key goes into the WorkBuddy config",
  },
  "main.whatHappens.workbuddy.1.body": {
    zh: "WorkBuddy 只能从配置文件读取密钥，所以 YUT 会把你的 API 密钥写进去。",
    en: "WorkBuddy reads keys only from its config file, so YUT writes your API key there.",
  },
  "main.whatHappens.workbuddy.2.title": {
    zh: "模型列表中加入 YutAI 的模型",
    en: "YutAI models join the model list",
  },
  "main.whatHappens.workbuddy.2.body": {
    zh: "在 WorkBuddy 中选择这些模型即可使用 YutAI；其他模型照常使用。",
    en: "Pick one of them in WorkBuddy to use YutAI; the other models work as before.",
  },
  "main.whatHappens.workbuddy.3.title": {
    zh: "WorkBuddy 需要重启",
    en: "WorkBuddy needs to restart",
  },
  "main.whatHappens.workbuddy.3.body": {
    zh: "重新打开 WorkBuddy 后，新模型才会出现。",
    en: "The new models appear after you reopen WorkBuddy.",
  },
} as const satisfies FeatureTable;
