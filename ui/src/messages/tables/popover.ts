// The tray popover: quick launch of apps and projects.
import type { FeatureTable } from "./types";

export const popoverTexts = {
  "popover.title": { zh: "打开应用", en: "Open an app" },
  "popover.signIn": { zh: "登录 YutAI", en: "Sign in to YutAI" },
  "popover.attention.label": { zh: "需要处理", en: "Needs attention" },
  "popover.attention.hint": { zh: "在 YUT 中处理", en: "Handle it in YUT" },
  "popover.tools": { zh: "应用", en: "Apps" },
  "popover.tools.empty": {
    zh: "暂无已安装的应用。打开 YUT 安装应用。",
    en: "No apps are installed yet. Open YUT to install one.",
  },
  "popover.openApp": { zh: "打开应用", en: "Open app" },
  "popover.openProject": { zh: "在 {project} 中打开终端", en: "Open a terminal in {project}" },
  "popover.choose": { zh: "选择文件夹", en: "Choose a folder" },
  "popover.chooseHint": {
    zh: "选择文件夹，在其中打开终端",
    en: "Choose a folder and open a terminal there",
  },
  "popover.chooseTerminal": {
    zh: "选择文件夹，在终端中打开",
    en: "Choose a folder and open it in a terminal",
  },
  "popover.chooseProject": { zh: "选择项目", en: "Choose a project" },
  "popover.chooseOther": { zh: "选择其他文件夹", en: "Choose another folder" },
  "popover.projects": { zh: "{name} 最近项目", en: "Recent projects for {name}" },
  "popover.continue": { zh: "继续上次的会话", en: "Continue the last session" },
  "popover.connect": { zh: "未接入 YutAI", en: "Not connected to YutAI" },
  "popover.connectAction": { zh: "接入", en: "Connect" },
  "popover.connectHint": { zh: "在 YUT 中接入 {name}", en: "Connect {name} in YUT" },
  "popover.opening": { zh: "正在打开", en: "Opening" },
  "popover.failed": { zh: "无法打开 {name}。", en: "Could not open {name}." },
  "popover.footer": { zh: "YUT", en: "YUT" },
  "popover.main": { zh: "打开 YUT", en: "Open YUT" },
  "popover.settings": { zh: "设置", en: "Settings" },
  "popover.quit": { zh: "退出 YUT", en: "Quit YUT" },
} as const satisfies FeatureTable;
