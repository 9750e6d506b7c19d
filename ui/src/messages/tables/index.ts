// Both message tables, merged from the feature tables, and the Windows variants of a few texts.
import type { Language } from "../language";
import { agentTexts } from "./agent";
import { configTexts } from "./config";
import { dialogTexts } from "./dialogs";
import { doctorTexts } from "./doctor";
import { loginTexts } from "./login";
import { modelsTexts } from "./models";
import { popoverTexts } from "./popover";
import { sessionsTexts } from "./sessions";
import { settingsTexts } from "./settings";
import { sharedTexts } from "./shared";
import { tipsTexts } from "./tips";
import type { FeatureTable, Texts } from "./types";
import { updateTexts } from "./update";
import { usageTexts } from "./usage";
import { whatHappensTexts } from "./what-happens";

export type { FeatureTable, Texts } from "./types";

/** The feature tables by name, in the order they are merged. */
export const featureTables = {
  shared: sharedTexts,
  config: configTexts,
  whatHappens: whatHappensTexts,
  dialogs: dialogTexts,
  doctor: doctorTexts,
  login: loginTexts,
  agent: agentTexts,
  models: modelsTexts,
  popover: popoverTexts,
  sessions: sessionsTexts,
  settings: settingsTexts,
  tips: tipsTexts,
  update: updateTexts,
  usage: usageTexts,
} as const;

type Features = typeof featureTables;
type KeysOf<T> = T extends unknown ? keyof T : never;

/** Every key of the tables. */
export type MessageKey = KeysOf<Features[keyof Features]> & string;

export type MessageTable = Readonly<Record<MessageKey, string>>;

/** Keys defined by more than one feature table; a sound build has none. */
export const duplicateKeys: readonly string[] = [];

function buildTables(): Record<Language, MessageTable> {
  const zh: Record<string, string> = {};
  const en: Record<string, string> = {};
  for (const table of Object.values(featureTables) as FeatureTable[]) {
    for (const [key, texts] of Object.entries(table) as [string, Texts][]) {
      if (Object.prototype.hasOwnProperty.call(en, key)) (duplicateKeys as string[]).push(key);
      zh[key] = texts.zh;
      en[key] = texts.en;
    }
  }
  return { zh: zh as MessageTable, en: en as MessageTable };
}

export const messageTables: Readonly<Record<Language, MessageTable>> = buildTables();

// On Windows the file manager, the terminal, the uninstall road and Claude's restart differ.
const windowsTexts = {
  "main.more.reveal": { zh: "在资源管理器中显示配置", en: "Show config in File Explorer" },
  "main.toast.revealFailed": {
    zh: "无法在资源管理器中显示该文件",
    en: "Could not show this file in File Explorer",
  },
  "settings.about.reveal": { zh: "在资源管理器中显示", en: "Show in File Explorer" },
  "settings.about.revealFailed": {
    zh: "无法在资源管理器中显示该文件。",
    en: "Could not show this file in File Explorer.",
  },
  "settings.terminal.detail": {
    zh: "「在终端中打开」使用 Windows 自带的命令提示符",
    en: "“Open in a terminal” uses the Command Prompt that comes with Windows",
  },
  "settings.terminal.value": { zh: "命令提示符", en: "Command Prompt" },
  "rail.settings.hint": { zh: "设置", en: "Settings" },
  "main.whatHappens.claude-desktop.2.body": {
    zh: "如果 Claude 正在运行，接入后需手动退出并重新打开才会生效。",
    en: "If Claude is running, quit and reopen it after connecting for this to take effect.",
  },
  "main.dialog.claude-desktop.connect.2.body": {
    zh: "如果 Claude 正在运行，接入后需手动退出并重新打开才会生效。",
    en: "If Claude is running, quit and reopen it after connecting for this to take effect.",
  },
  "main.dialog.claude-desktop.disconnect.2.body": {
    zh: "如果 Claude 正在运行，断开后需手动退出并重新打开才会生效。",
    en: "If Claude is running, quit and reopen it after disconnecting for this to take effect.",
  },
  "main.dialog.switch.app.body": {
    zh: "如果正在运行，切换后需手动退出并重新打开才会生效。",
    en: "If it is running, quit and reopen it after switching for this to take effect.",
  },
  "signout.done.body": {
    zh: "YUT 管理的接入已全部断开，本机保存的登录信息已删除。现在可以退出 YUT，并在系统设置中卸载。",
    en: "Every connection managed by YUT is disconnected and the sign-in saved on this computer is deleted. You can now quit YUT and uninstall it from Windows Settings.",
  },
} as const satisfies Partial<Record<MessageKey, Texts>>;

export const windowsOverrides: Readonly<Record<Language, Readonly<Record<string, string>>>> = {
  zh: Object.fromEntries(Object.entries(windowsTexts).map(([key, texts]) => [key, texts.zh])),
  en: Object.fromEntries(Object.entries(windowsTexts).map(([key, texts]) => [key, texts.en])),
};
