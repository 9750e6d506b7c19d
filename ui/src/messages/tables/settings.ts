// Settings pages, custom routes, and signing out or cleaning up.
import type { FeatureTable } from "./types";

export const settingsTexts = {
  "settings.title": { zh: "设置", en: "Settings" },
  "settings.general": { zh: "通用", en: "General" },
  "settings.language": { zh: "语言", en: "Language" },
  "settings.language.system": { zh: "跟随系统", en: "Follow the system" },
  "settings.theme": { zh: "主题", en: "Theme" },
  "settings.theme.system": { zh: "跟随系统", en: "Follow the system" },
  "settings.theme.light": { zh: "浅色", en: "Light" },
  "settings.theme.dark": { zh: "深色", en: "Dark" },
  "settings.terminal": { zh: "终端", en: "Terminal" },
  "settings.terminal.detail": {
    zh: "「在终端中打开」使用系统自带的终端",
    en: "“Open in a terminal” uses the Terminal app that comes with macOS",
  },
  "settings.terminal.value": { zh: "系统终端", en: "Terminal" },
  "settings.account": { zh: "账户", en: "Account" },
  "settings.routes": { zh: "线路", en: "Routes" },
  "settings.logout": { zh: "退出登录", en: "Sign out" },
  "settings.cleanup": { zh: "全部断开并清理", en: "Disconnect everything and clean up" },
  "settings.cleanup.detail": {
    zh: "断开 YUT 接入的所有应用，恢复它们原来的配置，并删除本机保存的登录信息。卸载 YUT 前请先执行此操作。",
    en: "Disconnects every app connected by YUT, restores their original configs and deletes the sign-in saved on this computer. Do this before uninstalling YUT.",
  },
  "settings.cleanup.action": { zh: "断开并清理", en: "Disconnect and clean up" },
  "settings.cleanup.nothing": {
    zh: "未登录，也没有已接入的应用：无需清理",
    en: "Not signed in and no apps connected: nothing to clean up",
  },
  "settings.about": { zh: "关于", en: "About" },
  "settings.back": { zh: "返回", en: "Back" },
  "settings.back.hint": { zh: "返回（Esc）", en: "Back (Esc)" },

  "settings.group.appearance": { zh: "外观", en: "Appearance" },
  "settings.group.open": { zh: "打开应用", en: "Opening apps" },
  "settings.group.signIn": { zh: "登录", en: "Sign-in" },
  "settings.group.cleanup": { zh: "清理", en: "Cleanup" },
  "settings.group.versions": { zh: "版本", en: "Versions" },

  "settings.about.app": { zh: "YUT {version}", en: "YUT {version}" },
  "settings.about.appLabel": { zh: "YUT 桌面版", en: "YUT desktop" },
  "settings.about.cliLabel": { zh: "yut 命令行", en: "yut command line" },
  "settings.about.helper.note": {
    zh: "已接入的应用通过它读取 API 密钥，请勿移动或删除。",
    en: "Connected apps read the API key through it. Do not move or delete it.",
  },
  "settings.about.reveal": { zh: "在访达中显示", en: "Show in Finder" },
  "settings.about.revealFailed": {
    zh: "无法在访达中显示该文件。",
    en: "Could not show this file in Finder.",
  },

  "settings.account.unnamed": { zh: "本机登录", en: "Sign-in on this computer" },
  "settings.account.expires": {
    zh: "API 密钥 {key}，{date} 到期",
    en: "API key {key}, expires {date}",
  },
  "settings.account.forever": { zh: "API 密钥 {key}，永不过期", en: "API key {key}, no expiry" },
  "settings.account.env": {
    zh: "API 密钥 {key}，来自环境变量 YUT_API_KEY；无法在 YUT 中退出",
    en: "API key {key}, from the YUT_API_KEY environment variable; you cannot sign out of it in YUT",
  },
  "settings.account.signedOut": { zh: "未登录", en: "Not signed in" },
  "settings.account.signedOut.detail": {
    zh: "登录后即可使用 YutAI 线路、查看余额和浏览模型。不登录也可以使用自定义线路。",
    en: "Sign in to use the YutAI route, check your balance and browse models. You can still use custom routes without signing in.",
  },

  "settings.routes.yut": { zh: "YutAI", en: "YutAI" },
  "settings.routes.builtin": {
    zh: "内置线路，登录后默认使用",
    en: "Built-in route, used by default once you sign in",
  },
  "settings.routes.custom": { zh: "自定义", en: "Custom" },
  "settings.routes.customNone": {
    zh: "还没有自定义线路。添加后，可以在各应用页面切换使用。",
    en: "No custom routes yet. Once added, you can switch to them on each app page.",
  },
  "settings.routes.howToUse": {
    zh: "添加后，在各应用页面中选择使用。",
    en: "After adding one, choose it on each app page.",
  },
  "settings.routes.source.manual": { zh: "手动添加", en: "added manually" },
  "settings.routes.protocol.anthropic": {
    zh: "Anthropic（Claude Code、Claude Desktop）",
    en: "Anthropic (Claude Code, Claude Desktop)",
  },
  "settings.routes.protocol.responses": { zh: "Responses（Codex）", en: "Responses (Codex)" },
  "settings.routes.protocol.chat": {
    zh: "OpenAI 兼容（OpenCode、Kilo 等）",
    en: "OpenAI compatible (OpenCode, Kilo and others)",
  },
  "settings.routes.addOpen": { zh: "添加线路", en: "Add a route" },
  "settings.routes.addTitle": { zh: "添加线路", en: "Add a route" },
  "settings.routes.addDescription": {
    zh: "添加第三方中转或官方兼容的接口地址。",
    en: "Add a third-party relay or an official compatible endpoint.",
  },
  "settings.routes.field.name": { zh: "名称", en: "Name" },
  "settings.routes.field.key": { zh: "API 密钥", en: "API key" },
  "settings.routes.field.url": { zh: "API 地址", en: "API endpoint" },
  "settings.routes.field.protocol": { zh: "协议", en: "Protocol" },
  "settings.routes.urlNote": {
    zh: "填写根地址即可：Anthropic 协议直接使用，另外两种协议会自动加上 /v1。带其他路径的地址保持原样使用。",
    en: "The root address is enough: Anthropic uses it as is, and the other two protocols get /v1 appended. An address with another path is used unchanged.",
  },
  "settings.routes.models": { zh: "模型列表", en: "Model list" },
  "settings.routes.modelsNote": {
    zh: "第一个模型为默认模型。只使用 Anthropic 协议的线路可以留空，由应用自行获取列表。勾选 1M 表示支持 1M 上下文。Claude Desktop 只接受以 claude-sonnet、claude-opus、claude-haiku 或 claude-fable 开头的名称。",
    en: "The first model is the default. Routes that only speak Anthropic can leave this empty and let the app fetch the list. Checking 1M declares 1M context support. Claude Desktop only accepts names starting with claude-sonnet, claude-opus, claude-haiku or claude-fable.",
  },
  "settings.routes.fetch": { zh: "获取模型", en: "Fetch models" },
  "settings.routes.fetching": { zh: "正在获取", en: "Fetching" },
  "settings.routes.fetch.found": {
    zh: "找到 {count} 个模型。勾选要使用的模型；它们按勾选顺序排列，第一个为默认模型：",
    en: "Found {count} models. Check the ones to use; they are listed in the order you check them, and the first is the default:",
  },
  "settings.routes.fetch.none": {
    zh: "该地址没有返回任何模型，可以手动添加。",
    en: "This address returned no models. You can add them manually.",
  },
  "settings.routes.addModel": { zh: "添加模型", en: "Add model" },
  "settings.routes.modelName": { zh: "模型 {index} 的名称", en: "Name of model {index}" },
  "settings.routes.removeModel": { zh: "移除模型 {index}", en: "Remove model {index}" },
  "settings.routes.add": { zh: "添加线路", en: "Add route" },
  "settings.routes.adding": { zh: "正在添加", en: "Adding" },
  "settings.routes.keyNote": {
    zh: "API 密钥只保存在本机的 ~/.yut/routes.json 中，不会写入任何应用的配置。同名线路会被替换。",
    en: "The API key is stored only in ~/.yut/routes.json on this computer and is not written into any app config. A route with the same name is replaced.",
  },
  "settings.routes.remove": { zh: "移除线路", en: "Remove route" },
  "settings.routes.remove.tip": { zh: "移除线路 {name}", en: "Remove the route {name}" },
  "settings.routes.remove.title": { zh: "移除线路 {name}？", en: "Remove the route {name}?" },
  "settings.routes.remove.body": {
    zh: "它的地址和 API 密钥会从本机删除，且无法恢复。如果有应用正在使用它，请先把该应用切换到其他线路。",
    en: "Its address and API key are deleted from this computer and cannot be recovered. If an app uses it, switch that app to another route first.",
  },
  "settings.routes.problem.name": {
    zh: "请输入线路名称。",
    en: "Enter a name for this route.",
  },
  "settings.routes.problem.key": {
    zh: "请输入这条线路的 API 密钥。",
    en: "Enter the API key for this route.",
  },
  "settings.routes.problem.url": {
    zh: "地址必须以 http:// 或 https:// 开头。",
    en: "The address must start with http:// or https://.",
  },
  "settings.routes.problem.swapped": {
    zh: "API 密钥和 API 地址可能填反了：地址必须以 http:// 或 https:// 开头。",
    en: "The API key and the API endpoint may be swapped: the endpoint must start with http:// or https://.",
  },
  "settings.routes.problem.protocol": {
    zh: "请至少选择一种协议。",
    en: "Choose at least one protocol.",
  },
  "settings.routes.problem.model": {
    zh: "使用 OpenAI 兼容或 Responses 协议的线路至少需要一个模型。",
    en: "A route that uses OpenAI compatible or Responses needs at least one model.",
  },

  "signout.restart": {
    zh: "请退出并重新打开 {names}，设置才会生效。",
    en: "Quit and reopen {names} for this to take effect.",
  },
  "signout.foreign": {
    zh: "{names} 是由 yut 命令行接入的，这里不做处理。登录信息删除后，它也无法再读取 API 密钥。",
    en: "{names} was connected by the yut command line and is not handled here. Once the sign-in is deleted, it cannot read the API key either.",
  },
  "signout.separator": { zh: "、", en: ", " },
  "signout.working": { zh: "正在处理", en: "Working" },
  "signout.cleanup.title": {
    zh: "全部断开并清理？",
    en: "Disconnect everything and clean up?",
  },
  "signout.cleanup.description": {
    zh: "卸载 YUT 前请先执行此操作。",
    en: "Do this before uninstalling YUT.",
  },
  "signout.cleanup.restore": {
    zh: "把这 {count} 个应用恢复到接入前的配置：",
    en: "Restore these {count} apps to their configs from before connecting:",
  },
  "signout.cleanup.login": {
    zh: "删除本机保存的登录信息。之后若要再用 YUT，需要重新登录并接入。",
    en: "Delete the sign-in saved on this computer. To use YUT again, sign in and connect again.",
  },
  "signout.cleanup.confirm": { zh: "断开并清理", en: "Disconnect and clean up" },
  "signout.done.title": { zh: "清理完成", en: "Cleanup complete" },
  "signout.done.body": {
    zh: "YUT 管理的接入已全部断开，本机保存的登录信息已删除。现在可以退出 YUT，并将它移到废纸篓。",
    en: "Every connection managed by YUT is disconnected and the sign-in saved on this computer is deleted. You can now quit YUT and move it to the Trash.",
  },
  "signout.done.quit": { zh: "退出 YUT", en: "Quit YUT" },
  "signout.failed.title": { zh: "部分步骤未完成", en: "Some steps did not finish" },
  "signout.failed.description": {
    zh: "已在失败的步骤处停止，之后的步骤没有执行。",
    en: "It stopped at the step that failed; the steps after it did not run.",
  },
  "signout.logout.title": { zh: "退出登录？", en: "Sign out?" },
  "signout.logout.plain": {
    zh: "本机保存的登录信息将被删除，之后需要重新登录。",
    en: "The sign-in saved on this computer will be deleted. You will need to sign in again.",
  },
  "signout.logout.connected": {
    zh: "{count} 个应用通过 YUT 读取 API 密钥：",
    en: "{count} apps read the API key through YUT:",
  },
  "signout.logout.consequence": {
    zh: "如果只退出登录，这些应用在你重新登录前都无法读取 API 密钥。「退出并全部断开」会先把它们恢复到接入前的配置。",
    en: "If you only sign out, these apps cannot read the API key until you sign in again. “Sign out and disconnect all” first restores their configs from before connecting.",
  },
  "signout.logout.all": { zh: "退出并全部断开", en: "Sign out and disconnect all" },
  "signout.logout.only": { zh: "仅退出登录", en: "Only sign out" },
  "signout.logout.confirm": { zh: "退出登录", en: "Sign out" },
  "signout.running.title": { zh: "正在处理", en: "Working" },
  "signout.running.description": {
    zh: "完成前请不要关闭此窗口。",
    en: "Keep this window open until it finishes.",
  },
  "signout.running.cannotCancel": {
    zh: "完成前无法取消",
    en: "Cannot be cancelled until it finishes",
  },
  "signout.status.done": { zh: "已完成", en: "Done" },
  "signout.status.current": { zh: "进行中", en: "In progress" },
  "signout.status.failed": { zh: "失败", en: "Failed" },
  "signout.status.pending": { zh: "等待中", en: "Waiting" },
  "signout.step.disconnect": { zh: "断开 {name}", en: "Disconnect {name}" },
  "signout.step.logout": { zh: "删除登录信息", en: "Delete the sign-in" },
} as const satisfies FeatureTable;
