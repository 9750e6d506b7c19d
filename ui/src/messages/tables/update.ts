// Updates of the application itself.
import type { FeatureTable } from "./types";

export const updateTexts = {
  "update.title": { zh: "更新", en: "Updates" },
  "update.channel": { zh: "{channel} 测试版", en: "{channel} preview" },
  "update.badge": { zh: "有可用更新", en: "Update available" },
  "update.check": { zh: "检查更新", en: "Check for updates" },
  "update.checking": { zh: "正在检查", en: "Checking" },
  "update.install": { zh: "下载并安装", en: "Download and install" },
  "update.retry": { zh: "重试", en: "Retry" },
  "update.relaunch": { zh: "重新打开", en: "Reopen" },
  "update.notes": { zh: "更新说明", en: "Release notes" },
  "update.downloading.percent": { zh: "正在下载 {percent}%", en: "Downloading {percent}%" },
  "update.downloading.bytes": { zh: "已下载 {megabytes} MB", en: "{megabytes} MB downloaded" },
  "update.status.idle": {
    zh: "YUT 会在启动后不久检查更新，之后每小时检查一次。不会自动下载任何内容。",
    en: "YUT checks for updates shortly after it starts and every hour after that. Nothing is downloaded automatically.",
  },
  "update.status.checking": { zh: "正在检查更新", en: "Checking for updates" },
  "update.status.current": { zh: "已是最新版本。", en: "You have the latest version." },
  "update.status.available": {
    zh: "新版本 {version} 可用。",
    en: "Version {version} is available.",
  },
  "update.status.downloading": {
    zh: "正在下载 {version}。安装前会先验证它的签名。",
    en: "Downloading {version}. Its signature is verified before it is installed.",
  },
  "update.status.ready": {
    zh: "{version} 已安装。重新打开 YUT 即可完成更新。",
    en: "{version} is installed. Reopen YUT to finish updating.",
  },
  "update.status.checkFailed": { zh: "无法检查更新。", en: "Could not check for updates." },
  "update.status.downloadFailed": {
    zh: "无法下载或安装更新。当前版本保持不变。",
    en: "Could not download or install the update. The current version is unchanged.",
  },
  "update.status.relaunchFailed": {
    zh: "无法自动重新打开。请退出 YUT 后再次打开。",
    en: "Could not reopen automatically. Quit YUT and open it again.",
  },
} as const satisfies FeatureTable;
