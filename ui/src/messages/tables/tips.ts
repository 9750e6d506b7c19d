// Tooltips of the action buttons.
import type { FeatureTable } from "./types";

export const tipsTexts = {
  "main.action.openShort": { zh: "打开项目", en: "Open project" },
  "tip.openApp": { zh: "打开 {name}", en: "Open {name}" },
  "tip.openTerminal": {
    zh: "选择文件夹，在终端中打开",
    en: "Choose a folder and open it in a terminal",
  },
  "tip.connect": { zh: "将 {name} 接入 YutAI", en: "Connect {name} to YutAI" },
  "tip.reconnect": { zh: "重新接入 {name}", en: "Reconnect {name}" },
  "tip.repair": { zh: "修复 {name} 的连接", en: "Repair the {name} connection" },
  "tip.update": { zh: "更新 {name} 的连接设置", en: "Update the {name} connection settings" },
  "tip.takeover": { zh: "由 YUT 管理 {name} 的连接", en: "Let YUT manage the {name} connection" },
  "tip.disconnect": { zh: "断开 {name}", en: "Disconnect {name}" },
  "tip.install": { zh: "安装 {name}", en: "Install {name}" },
  "tip.prepareCode": {
    zh: "通过 YUT 下载 Claude Code，校验后放到 {name} 查找它的位置",
    en: "Download Claude Code through YUT, check it, and put it where {name} looks for it",
  },
  "tip.fetch": { zh: "下载 {name} 安装程序", en: "Download the {name} installer" },
  "tip.download": { zh: "打开官方下载页面", en: "Open the official download page" },
  "tip.switch": { zh: "将 {name} 切换到 {route}", en: "Switch {name} to {route}" },
  "tip.switchGateway": { zh: "将 {name} 切换回 YutAI", en: "Switch {name} back to YutAI" },
  "tip.switchOwn": {
    zh: "将 {name} 切换回原有设置",
    en: "Switch {name} back to its original settings",
  },
  "tip.default": { zh: "将 {route} 设为默认", en: "Make {route} the default" },
  "tip.changeModel": { zh: "更换默认模型", en: "Change the default model" },
  "tip.manageRoutes": { zh: "在设置中管理线路", en: "Manage routes in Settings" },
  "tip.continue": { zh: "继续这个会话", en: "Continue this session" },
  "tip.chooseFolder": { zh: "在其他文件夹中打开终端", en: "Open a terminal in another folder" },
  "tip.doctorFix": { zh: "修复此项", en: "Fix this item" },
  "tip.speedTest": {
    zh: "测试默认模型的速度（按实际用量计费）",
    en: "Speed-test the default models (billed by actual usage)",
  },
  "tip.console": { zh: "在浏览器中打开控制台", en: "Open the console in the browser" },
} as const satisfies FeatureTable;
