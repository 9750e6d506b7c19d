// Shared words, account banners, statuses, errors and relative times.
import type { FeatureTable } from "./types";

export const sharedTexts = {
  "app.title": { zh: "YUT", en: "YUT" },

  "action.retry": { zh: "重试", en: "Retry" },
  "action.cancel": { zh: "取消", en: "Cancel" },
  "action.close": { zh: "关闭", en: "Close" },
  "action.undo": { zh: "撤销", en: "Undo" },
  "action.topUp": { zh: "充值", en: "Top up" },
  "action.signIn": { zh: "登录", en: "Sign in" },
  "action.signInToYutAI": { zh: "登录 YutAI", en: "Sign in to YutAI" },

  "overview.loading": { zh: "正在读取状态", en: "Loading status" },
  "balance.label": { zh: "余额", en: "Balance" },
  "spinner.label": { zh: "进行中", en: "In progress" },

  "banner.signed-out.title": { zh: "你尚未登录 YutAI。", en: "You are not signed in to YutAI." },
  "banner.signed-out.body": {
    zh: "接入 YutAI 的应用需要你登录后才能发送请求。",
    en: "Apps connected to YutAI need you to sign in before they can send requests.",
  },
  "banner.signed-out.action": { zh: "登录", en: "Sign in" },
  "banner.rejected.title": { zh: "登录已失效。", en: "Your sign-in is no longer valid." },
  "banner.rejected.body": {
    zh: "已接入的应用无法使用 YutAI 的模型。",
    en: "Connected apps cannot use YutAI models.",
  },
  "banner.rejected.action": { zh: "重新登录", en: "Sign in again" },
  "banner.offline.title": {
    zh: "暂时无法获取账户信息。",
    en: "Account details are unavailable right now.",
  },
  "banner.offline.body": {
    zh: "余额和登录状态可能不是最新的。",
    en: "Your balance and sign-in status may be out of date.",
  },
  "banner.offline.action": { zh: "重试", en: "Retry" },
  "banner.expiring.title": {
    zh: "API 密钥将在 {days} 天后过期。",
    en: "Your API key expires in {days} days.",
  },
  "banner.expiring.body": {
    zh: "过期后需要重新登录。",
    en: "You will need to sign in again after it expires.",
  },
  "banner.expiring.action": { zh: "重新登录", en: "Sign in again" },
  "banner.low-balance.title": {
    zh: "余额仅剩 {amount}。",
    en: "Only {amount} left in your balance.",
  },
  "banner.low-balance.body": {
    zh: "余额用完后，经由 YutAI 的请求将会失败。",
    en: "Requests through YutAI will fail once it runs out.",
  },
  "banner.low-balance.action": { zh: "充值", en: "Top up" },

  "status.unsupported": { zh: "不支持", en: "Not supported" },
  "status.absent": { zh: "未安装", en: "Not installed" },
  "status.available": { zh: "未接入", en: "Not connected" },
  "status.ready": { zh: "可用", en: "Ready" },
  "status.connected": { zh: "已接入", en: "Connected" },
  "status.standby": { zh: "原有设置", en: "Original settings" },
  "status.repair": { zh: "配置异常", en: "Config issue" },
  "status.overridden": { zh: "配置已变更", en: "Config changed" },
  "status.outdated": { zh: "配置待更新", en: "Config outdated" },
  "status.unreadable": { zh: "配置读不出", en: "Config unreadable" },

  "error.yut": { zh: "{message}（{code}）", en: "{message} ({code})" },
  "error.yut.keyMalformed": {
    zh: "API 密钥格式无效，可能含有空格或换行（{code}）",
    en: "API key format is invalid; it may contain spaces or line breaks ({code})",
  },
  "error.yut.keyMalformed.hint": {
    zh: "请重新复制完整的 API 密钥，粘贴时不要带多余的空格。",
    en: "Copy the full API key again and paste it without extra spaces.",
  },
  "error.yut.keyInvalid": {
    zh: "网关拒绝了这个 API 密钥，它可能无效或已被撤销（{code}）",
    en: "The gateway rejected this API key; it may be invalid or revoked ({code})",
  },
  "error.yut.keyInvalid.hint": {
    zh: "请在控制台检查你的 API 密钥，或新建一个。",
    en: "Check your API key in the console or create a new one.",
  },
  "error.unavailable": {
    zh: "yut 命令行不可用。请重新安装 YUT 后再试。",
    en: "The yut command line is unavailable. Reinstall YUT and try again.",
  },
  "error.rejected": { zh: "YUT 不允许执行此操作。", en: "YUT does not allow this operation." },
  "error.spawn": { zh: "无法启动 yut 命令行。", en: "Could not start the yut command line." },
  "error.timeout": {
    zh: "操作超时：未在 {seconds} 秒内完成。",
    en: "Timed out: the operation did not finish within {seconds} seconds.",
  },
  "error.installStalled": {
    zh: "安装程序已 {minutes} 分钟没有响应，已被停止。如果安装包正在下载，已下载的部分会保留；再次点击即可继续。",
    en: "The installer went silent for {minutes} minutes and was stopped. If an installer was downloading, what was downloaded is kept; click again to continue from there.",
  },
  "error.installTimeout": {
    zh: "安装已进行 {minutes} 分钟，已被停止。如果安装包正在下载，已下载的部分会保留；再次点击即可继续。",
    en: "The installation was stopped after {minutes} minutes. If an installer was downloading, what was downloaded is kept; click again to continue from there.",
  },
  "error.exit": {
    zh: "yut 命令行意外退出（退出码 {code}）。",
    en: "The yut command line exited unexpectedly (exit code {code}).",
  },
  "error.protocol": {
    zh: "yut 命令行与当前版本的 YUT 不匹配。请更新 YUT 后再试。",
    en: "The yut command line does not match this version of YUT. Update YUT and try again.",
  },
  "error.install": {
    zh: "安装失败（退出码 {code}）。",
    en: "Installation failed (exit code {code}).",
  },
  "error.uninstall": {
    zh: "卸载失败（退出码 {code}）。",
    en: "Uninstall failed (exit code {code}).",
  },
  "error.uninstall.denied": {
    zh: "npm 无权修改它的全局目录。请在终端中自行运行：sudo {command}（Windows 上请使用管理员终端，不加 sudo）。",
    en: "npm is not allowed to change its global folder. Run it yourself in a terminal: sudo {command} (on Windows use an administrator terminal, without sudo).",
  },
  "error.uninstall.released": {
    zh: "注意：它已断开，现在使用自己原有的设置；再次接入即可恢复。",
    en: "Note: it has already been disconnected and now uses its own original settings; connect it again to restore.",
  },
  "error.unexpected": { zh: "发生意外错误。", en: "An unexpected error occurred." },

  "time.justNow": { zh: "刚刚", en: "Just now" },
  "time.minutes": { zh: "{count} 分钟前", en: "{count} min ago" },
  "time.hours": { zh: "{count} 小时前", en: "{count} hr ago" },
  "time.yesterday": { zh: "昨天", en: "Yesterday" },
  "time.days": { zh: "{count} 天前", en: "{count} days ago" },
} as const satisfies FeatureTable;
