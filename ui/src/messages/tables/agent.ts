// The rail and the agent page: states, actions, routes, installs, versions and toasts.
import type { FeatureTable } from "./types";

export const agentTexts = {
  "rail.label": { zh: "应用", en: "Apps" },
  "rail.doctor": { zh: "诊断", en: "Diagnostics" },
  "rail.doctor.problems": {
    zh: "上次检查有 {count} 项未通过",
    en: "{count} checks did not pass last time",
  },
  "rail.models": { zh: "模型", en: "Models" },
  "rail.settings": { zh: "设置", en: "Settings" },
  "rail.settings.hint": { zh: "设置（⌘,）", en: "Settings (⌘,)" },
  "rail.usage": { zh: "用量", en: "Usage" },
  "rail.balance": { zh: "余额 {amount}", en: "Balance {amount}" },
  "rail.collapse": { zh: "收起侧边栏", en: "Collapse the sidebar" },
  "rail.expand": { zh: "展开侧边栏", en: "Expand the sidebar" },
  "rail.group.installed": { zh: "已安装", en: "Installed" },
  "rail.group.missing": { zh: "未安装", en: "Not installed" },
  "rail.hint.connected": { zh: "已接入 YutAI", en: "Connected to YutAI" },
  "rail.hint.foreign": { zh: "由 yut 命令行接入", en: "Connected by the yut command line" },
  "rail.hint.standby": {
    zh: "已接入；新对话暂时使用原有设置",
    en: "Connected; new chats use the original settings for now",
  },
  "rail.hint.ready": {
    zh: "可用：从 YUT 打开时使用 YutAI",
    en: "Ready: uses YutAI when opened from YUT",
  },
  "rail.hint.available": { zh: "未接入 YutAI", en: "Not connected to YutAI" },
  "rail.hint.repair": {
    zh: "配置异常：API 密钥读取程序或配置文件缺失",
    en: "Config issue: the API key helper or the config file is missing",
  },
  "rail.hint.overridden": {
    zh: "配置已变更：被其他程序改写，YutAI 未在使用",
    en: "Config changed: rewritten by another program, so YutAI is not in use",
  },
  "rail.hint.outdated": {
    zh: "配置待更新：其中写入的 API 密钥、模型列表或线路已过期",
    en: "Config outdated: the API key, model list or route written into it is out of date",
  },
  "rail.hint.unreadable": {
    zh: "配置读不出：连接记录或配置文件存在，但 YUT 无法读取",
    en: "Config unreadable: the connection record or the config file exists, but YUT cannot read it",
  },
  "rail.hint.absent": {
    zh: "未安装：在这台电脑上没有找到",
    en: "Not installed: not found on this computer",
  },
  "rail.hint.unsupported": {
    zh: "不支持：在此系统上无法接入",
    en: "Not supported: cannot be connected on this system",
  },

  "main.empty.title": { zh: "还没有可接入的应用", en: "No apps to connect yet" },
  "main.empty.body": {
    zh: "在左侧选择一个应用进行安装。命令行应用可由 YUT 安装；桌面应用需从官方网站下载。",
    en: "Choose an app on the left to install it. YUT can install command-line apps; desktop apps are downloaded from their official websites.",
  },
  "main.openBlocked": { zh: "修复配置后才能打开。", en: "Repair the config before opening." },
  "main.launchNote": {
    zh: "YUT 不会修改 {name} 的配置，只在从 YUT 打开时使用 YutAI。",
    en: "YUT does not change the {name} config. It uses YutAI only when opened from YUT.",
  },
  "main.experimentalNote": {
    zh: "实验性：根据 {name} 的文档适配，尚未在真实安装中验证。",
    en: "Experimental: adapted from the {name} documentation and not yet verified on a real install.",
  },
  "main.disabled.busy": { zh: "正在处理另一项操作", en: "Another operation is in progress" },
  "main.disabled.failed": { zh: "关闭错误提示后可用", en: "Dismiss the error first" },

  "main.action.openApp": { zh: "打开应用", en: "Open app" },
  "main.action.openingApp": { zh: "正在打开", en: "Opening" },
  "main.action.openTerminalIn": {
    zh: "在 {project} 中打开终端",
    en: "Open a terminal in {project}",
  },
  "main.action.openingTerminal": { zh: "正在打开终端", en: "Opening a terminal" },
  "main.action.moreProjects": { zh: "选择其他项目", en: "Choose another project" },
  "main.action.chooseFolder": { zh: "选择文件夹", en: "Choose a folder" },
  "main.action.connect": { zh: "接入 YutAI", en: "Connect to YutAI" },
  "main.action.connecting": { zh: "正在接入", en: "Connecting" },
  "main.action.repair": { zh: "修复配置", en: "Repair config" },
  "main.action.repairing": { zh: "正在修复", en: "Repairing" },
  "main.action.reconnect": { zh: "重新接入", en: "Reconnect" },
  "main.action.update": { zh: "更新配置", en: "Update config" },
  "main.action.updating": { zh: "正在更新", en: "Updating" },
  "main.action.takeover": { zh: "接管", en: "Take over" },
  "main.action.disconnect": { zh: "断开", en: "Disconnect" },
  "main.action.disconnecting": { zh: "正在断开", en: "Disconnecting" },
  "main.action.install": { zh: "安装", en: "Install" },
  "main.action.installing": { zh: "正在安装", en: "Installing" },
  "main.action.download": { zh: "打开下载页面", en: "Open download page" },
  "main.action.fetch": { zh: "下载并安装", en: "Download and install" },
  "main.action.fetching": { zh: "正在下载", en: "Downloading" },
  "main.action.resume": { zh: "继续下载", en: "Continue download" },
  "main.action.acknowledge": { zh: "关闭错误提示", en: "Dismiss the error" },
  "main.action.more": { zh: "更多操作", en: "More actions" },
  "main.action.prepareCode": { zh: "通过 YUT 准备", en: "Prepare through YUT" },

  "main.more.reveal": { zh: "在访达中显示配置", en: "Show config in Finder" },
  "main.more.usage": { zh: "查看用量", en: "See usage" },
  "main.more.uninstall": { zh: "卸载", en: "Uninstall" },
  "main.more.uninstall.app": { zh: "卸载桌面应用", en: "Uninstall desktop app" },
  "main.more.uninstall.cli": { zh: "卸载命令行", en: "Uninstall command line" },

  "main.intro.connectable": {
    zh: "接入 YutAI 后，{name} 即可使用 YutAI 的模型。",
    en: "Connect {name} to YutAI to use YutAI models in it.",
  },
  "main.intro.claude-desktop": {
    zh: "接入 YutAI 后，{name} 会改用 YutAI 的模型，对话保持不变。",
    en: "Connect {name} to YutAI and it uses YutAI models; your conversations stay as they are.",
  },
  "main.intro.workbuddy": {
    zh: "接入 YutAI 后，{name} 的模型列表中会多出 YutAI 的模型。",
    en: "Connect {name} to YutAI to add YutAI models to its model list.",
  },
  "main.intro.installable": {
    zh: "在这台电脑上没有找到 {name}。YUT 可以帮你安装。",
    en: "{name} was not found on this computer. YUT can install it for you.",
  },
  "main.intro.download": {
    zh: "在这台电脑上没有找到 {name}。从官方网站安装后，即可在这里接入。",
    en: "{name} was not found on this computer. Once you install it from the official website, you can connect it here.",
  },
  "main.intro.fetchable": {
    zh: "在这台电脑上没有找到 {name}。如果能访问官方网站，YUT 会打开它的下载页面；否则 YUT 会下载安装程序并打开，由你完成安装。",
    en: "{name} was not found on this computer. If the official website is reachable, YUT opens its download page; if not, YUT downloads the installer and opens it for you to finish.",
  },
  "main.intro.absent": {
    zh: "在这台电脑上没有找到 {name}。安装后即可在这里使用。",
    en: "{name} was not found on this computer. Once installed, you can use it here.",
  },
  "main.intro.choose": {
    zh: "在这台电脑上没有找到 {name}。它有桌面应用和命令行工具两种形式，安装任意一种即可在这里使用。",
    en: "{name} was not found on this computer. It comes as a desktop app and as a command-line tool; install either one to use it here.",
  },

  "main.footnote.claude-desktop": {
    zh: "YUT 只修改接入需要的设置；Claude 的其他设置和对话不受影响。",
    en: "YUT changes only the settings connecting needs; the other Claude settings and your conversations are not affected.",
  },
  "main.footnote.workbuddy": {
    zh: "WorkBuddy 自带的模型不受影响，断开后 YutAI 的模型和密钥会一并移除。",
    en: "The models that come with WorkBuddy are not affected; disconnecting removes the YutAI models and the key.",
  },

  "main.repair.title": {
    zh: "连接设置有问题",
    en: "The connection settings have an issue",
  },
  "main.repair.broken-helper": {
    zh: "读取 API 密钥的程序被移动或删除了。修复会让配置改用 YUT 自带的程序，其他设置保持不变。",
    en: "The program that reads the API key was moved or deleted. Repairing points the config at the one bundled with YUT; other settings stay the same.",
  },
  "main.repair.broken-file": {
    zh: "接入时修改的配置文件已不存在。修复会重新写入连接设置。",
    en: "The config file changed when connecting no longer exists. Repairing writes the connection settings again.",
  },
  "main.overridden.title": { zh: "连接设置被改动了", en: "The connection settings were changed" },
  "main.overridden.body": {
    zh: "其他程序改写了连接设置，YutAI 未在使用。",
    en: "Another program rewrote the connection settings, so YutAI is not in use.",
  },
  "main.outdated.title": {
    zh: "连接设置需要更新",
    en: "The connection settings need updating",
  },
  "main.outdated.body.key": {
    zh: "写入 {name} 的 API 密钥已被替换。更新后 {name} 会使用当前的密钥。",
    en: "The API key written into {name} was replaced. Update to have {name} use the current key.",
  },
  "main.outdated.body.login": {
    zh: "ChatGPT 登录状态或 {name} 的版本发生了变化。更新后连接设置会与之匹配。",
    en: "The ChatGPT login or the {name} version has changed. Update to bring the connection settings in line.",
  },
  "main.outdated.body.models": {
    zh: "YutAI 的模型列表或模型信息有变化。更新后 {name} 会看到最新的模型。",
    en: "The YutAI model list or model details have changed. Update to give {name} the latest models.",
  },
  "main.outdated.body.route": {
    zh: "{name} 使用的线路被修改或删除了。更新后会写入当前的线路。",
    en: "The route {name} uses was changed or removed. Update to write the current route.",
  },
  "main.unreadable.title": { zh: "无法读取连接", en: "The connection cannot be read" },
  "main.unreadable.body": {
    zh: "{message} {hint} 修复之前，接入和断开都不可用。",
    en: "{message} {hint} Connecting and disconnecting stay unavailable until it is fixed.",
  },
  "main.foreign.title": { zh: "由 yut 命令行接入", en: "Connected by the yut command line" },
  "main.foreign.body": {
    zh: "它已在使用 YutAI。接管后，API 密钥将由 YUT 自带的程序读取。",
    en: "It already uses YutAI. After you take it over, the API key is read by the program bundled with YUT.",
  },
  "main.unsupported.body": {
    zh: "{name} 无法在此系统上接入。",
    en: "{name} cannot be connected on this system.",
  },
  "main.routesProblem.title": { zh: "无法读取第三方线路", en: "Third-party routes cannot be read" },
  "main.routesProblem.body": {
    zh: "{message} {hint} 修复之前，这里无法列出第三方线路。",
    en: "{message} {hint} Third-party routes cannot be listed here until it is fixed.",
  },
  "main.node.title": { zh: "需要 Node.js", en: "Node.js is required" },
  "main.node.body": {
    zh: "{name} 通过 npm 安装，而 npm 随 Node.js 一起提供。请先安装 Node.js，再回来安装 {name}。",
    en: "{name} is installed with npm, which comes with Node.js. Install Node.js, then come back and install {name} again.",
  },
  "main.node.action": { zh: "打开 Node.js 下载页面", en: "Open the Node.js download page" },

  "main.route.title": { zh: "线路", en: "Route" },
  "main.route.gateway": { zh: "YutAI", en: "YutAI" },
  "main.route.own": { zh: "原有设置", en: "Original settings" },
  "main.route.launch": { zh: "从 YUT 打开时使用 YutAI", en: "Uses YutAI when opened from YUT" },
  "main.route.other": { zh: "其他来源", en: "Other source" },
  "main.route.tool": { zh: "{tool}", en: "{tool}" },
  "main.route.inUse": { zh: "使用中", en: "In use" },
  "main.route.own.title": { zh: "{name} 原有设置", en: "Original {name} settings" },
  "main.route.own.backedUp": {
    zh: "接入前的配置已备份，断开时会恢复",
    en: "The config from before connecting is backed up and restored when you disconnect",
  },
  "main.route.own.current": {
    zh: "使用 {name} 当前的设置",
    en: "Uses the current {name} settings",
  },
  "main.route.own.claude-desktop": {
    zh: "使用你的 Claude 账号",
    en: "Uses your Claude account",
  },
  "main.route.own.workbuddy": {
    zh: "使用 WorkBuddy 自带的模型",
    en: "Uses the models that come with WorkBuddy",
  },
  "main.route.own.standby": {
    zh: "新对话使用原有的模型提供方",
    en: "New conversations use the original model provider",
  },
  "main.route.own.standby.generic": {
    zh: "正在使用原有设置",
    en: "The original settings are in use",
  },
  "main.route.own.standby.claude-code": {
    zh: "正在使用原有设置；YutAI 的设置已保存，切换回来时重新写入",
    en: "The original settings are in use; the YutAI settings are saved and written back when you switch back",
  },
  "main.route.own.standby.claude-desktop": {
    zh: "正在使用你的 Claude 账号",
    en: "Your Claude account is in use",
  },
  "main.route.own.overridden": {
    zh: "已被其他程序改写；YutAI 未在使用",
    en: "Rewritten by another program; YutAI is not in use",
  },
  "main.route.gateway.active": { zh: "{host}", en: "{host}" },
  "main.route.gateway.activeModel": {
    zh: "{host} · 默认模型 {model}",
    en: "{host} · default model {model}",
  },
  "main.route.gateway.viaRoute": {
    zh: "未在使用：正在使用第三方线路",
    en: "Not in use: a third-party route is in use",
  },
  "main.route.gateway.standby": {
    zh: "已接入，可随时切换回来",
    en: "Connected; switch back at any time",
  },
  "main.route.gateway.standby.claude-desktop": {
    zh: "已接入；切换回来时 Claude 会重新打开",
    en: "Connected; Claude reopens when you switch back",
  },
  "main.route.gateway.signIn": { zh: "需要登录 YutAI", en: "Requires signing in to YutAI" },
  "main.route.gateway.offer": {
    zh: "接入后使用 YutAI 的模型",
    en: "Connect to use YutAI models",
  },
  "main.route.gateway.offer.claude-desktop": {
    zh: "接入后 Claude 改用 YutAI 的模型",
    en: "Connect to have Claude use YutAI models",
  },
  "main.route.gateway.offer.workbuddy": {
    zh: "接入后把 YutAI 的模型加入 WorkBuddy",
    en: "Connect to add YutAI models to WorkBuddy",
  },
  "main.route.gateway.foreign": {
    zh: "{host} · 由 yut 命令行接入",
    en: "{host} · connected by the yut command line",
  },
  "main.route.gateway.overridden": {
    zh: "连接设置已被改写",
    en: "The connection settings were rewritten",
  },
  "main.route.gateway.broken": {
    zh: "连接设置有问题，需要修复",
    en: "The connection settings have an issue and need repair",
  },
  "main.route.gateway.outdated.key": {
    zh: "写入的 API 密钥已被替换",
    en: "The API key written here was replaced",
  },
  "main.route.gateway.outdated.login": {
    zh: "ChatGPT 登录状态或 Codex 版本已变化",
    en: "The ChatGPT login or Codex version has changed",
  },
  "main.route.gateway.outdated.models": {
    zh: "模型列表或模型信息已变化",
    en: "The model list or model details have changed",
  },
  "main.route.gateway.outdated.route": {
    zh: "线路已被修改或删除",
    en: "The route was changed or removed",
  },
  "main.route.byokHint": {
    zh: "不登录也可以在「设置 › 线路」中添加你自己的 API 密钥。",
    en: "You can also add your own API key under Settings › Routes without signing in.",
  },
  "main.route.byokAction": { zh: "添加自定义线路", en: "Add custom route" },
  "main.connection.note.foreign": {
    zh: "由 yut 命令行管理；接管后才能在 YUT 中断开",
    en: "Managed by the yut command line; take it over to disconnect it in YUT",
  },
  "main.launch.title": { zh: "从 YUT 打开时使用 YutAI", en: "Uses YutAI when opened from YUT" },

  "main.thirdParty.title": { zh: "第三方线路", en: "Third-party routes" },
  "main.thirdParty.switch.use": { zh: "切换", en: "Switch" },
  "main.thirdParty.switch.inUse": { zh: "使用中", en: "In use" },
  "main.thirdParty.default.use": { zh: "设为默认", en: "Make default" },
  "main.thirdParty.default.inUse": { zh: "默认", en: "Default" },
  "main.thirdParty.backToGateway": { zh: "切换回 YutAI", en: "Switch back to YutAI" },
  "main.thirdParty.missing": {
    zh: "正在使用的线路已不存在，可能已被删除。请切换到其他线路，或切换回 YutAI。",
    en: "The route in use no longer exists. It may have been removed. Switch to another route, or back to YutAI.",
  },

  "main.installs.title": { zh: "安装", en: "Install" },
  "main.installs.app": { zh: "桌面应用", en: "Desktop app" },
  "main.installs.cli": { zh: "命令行", en: "Command line" },
  "main.installs.absent": { zh: "未安装", en: "Not installed" },
  "main.installs.unavailable": {
    zh: "YUT 无法在此系统上安装它；请按照官方说明自行安装。",
    en: "YUT cannot install this one on this system; follow its official instructions to install it yourself.",
  },
  "main.install.starting": { zh: "正在准备安装", en: "Preparing to install" },
  "main.install.running": { zh: "正在下载并安装", en: "Downloading and installing" },
  "main.install.stage.download": { zh: "正在下载", en: "Downloading" },
  "main.install.stage.check": { zh: "正在检查下载的文件", en: "Checking the download" },
  "main.install.stage.unpack": { zh: "正在解压", en: "Unpacking" },
  "main.install.stage.verify": { zh: "正在验证签名", en: "Verifying the signature" },
  "main.install.stage.reveal": { zh: "即将完成", en: "Finishing up" },
  "main.install.hint": {
    zh: "切换页面不会中断安装",
    en: "Switching pages does not interrupt the installation",
  },
  "main.install.failed": { zh: "安装未完成", en: "The installation did not finish" },
  "main.install.output": { zh: "显示输出", en: "Show output" },
  "main.install.noOutput": { zh: "暂无输出", en: "No output yet" },
  "main.download.amount": { zh: "{received} / {total} MB", en: "{received} / {total} MB" },
  "main.download.percent": { zh: "{percent}%", en: "{percent}%" },
  "main.download.speed.mb": { zh: "{speed} MB/s", en: "{speed} MB/s" },
  "main.download.speed.kb": { zh: "{speed} KB/s", en: "{speed} KB/s" },
  "main.download.seconds": { zh: "约剩 {n} 秒", en: "about {n} s left" },
  "main.download.minutes": { zh: "约剩 {n} 分钟", en: "about {n} min left" },
  "main.download.hours": { zh: "约剩 {h} 小时", en: "about {h} h left" },
  "main.download.hoursMinutes": { zh: "约剩 {h} 小时 {m} 分钟", en: "about {h} h {m} min left" },

  "main.bundled.title": { zh: "Claude 内置的 Claude Code", en: "Claude Code inside Claude" },
  "main.bundled.name": { zh: "Claude Code {version}", en: "Claude Code {version}" },
  "main.bundled.stuck": { zh: "Claude 无法下载它", en: "Claude could not download it" },
  "main.bundled.note": {
    zh: "Claude 无法访问官方下载时，YUT 可以通过镜像获取同一版本，校验校验和与签名后放到位。",
    en: "When Claude cannot reach the official download, YUT can fetch the same version through its mirror, check the checksum and signature, and put it in place.",
  },

  "main.version.app": { zh: "桌面应用 {version}", en: "Desktop app {version}" },
  "main.version.appUpdate": {
    zh: "桌面应用 {version}（可更新到 {latest}）",
    en: "Desktop app {version} (update {latest} available)",
  },
  "main.version.cli": { zh: "命令行 {version}", en: "Command line {version}" },
  "main.version.cliUpdate": {
    zh: "命令行 {version}（可更新到 {latest}）",
    en: "Command line {version} (update {latest} available)",
  },
  "main.version.installed": { zh: "已安装 {version}", en: "Installed {version}" },
  "main.version.installedUpdate": {
    zh: "已安装 {version}（可更新到 {latest}）",
    en: "Installed {version} (update {latest} available)",
  },
  "main.version.installedUnknown": { zh: "已安装", en: "Installed" },
  "main.version.installedUnknownUpdate": {
    zh: "已安装（可更新到 {latest}）",
    en: "Installed (update {latest} available)",
  },
  "main.version.absent": { zh: "在这台电脑上没有找到", en: "Not found on this computer" },

  "main.changes.summary": { zh: "查看配置改动", en: "See config changes" },
  "main.changes.loading": { zh: "正在读取配置改动", en: "Loading config changes" },
  "main.changes.modify": { zh: "修改 {file}", en: "Changes {file}" },
  "main.changes.create": { zh: "创建 {file}", en: "Creates {file}" },
  "main.changes.replaces": {
    zh: "替换 {count} 项现有设置",
    en: "Replaces {count} existing settings",
  },
  "main.changes.writes": { zh: "写入 {count} 项设置", en: "Writes {count} settings" },
  "main.changes.owned": { zh: "新文件（断开时删除）", en: "New files (removed on disconnect)" },

  "main.modelPicker.title": {
    zh: "更换 {name} 的默认模型",
    en: "Change the default model for {name}",
  },
  "main.modelPicker.description": {
    zh: "新会话使用这个模型；已打开的会话不受影响。",
    en: "New sessions use this model; open sessions are not affected.",
  },
  "main.modelPicker.search": { zh: "搜索模型", en: "Search models" },
  "main.modelPicker.loading": { zh: "正在读取模型列表", en: "Loading the model list" },
  "main.modelPicker.empty": { zh: "没有匹配的模型", en: "No matching models" },
  "main.modelPicker.current": { zh: "当前", en: "Current" },
  "main.modelPicker.confirm": { zh: "使用这个模型", en: "Use this model" },
  "main.modelPicker.note.codex": {
    zh: "在 Codex 中用 /model 切换的模型只对当前会话有效；这里设置的是新会话的默认模型。",
    en: "A model picked with /model in Codex lasts only for that session; this sets the default for new sessions.",
  },

  "main.projects.title": { zh: "最近项目", en: "Recent projects" },
  "main.projects.empty": {
    zh: "还没有从 YUT 打开过项目。",
    en: "No projects opened from YUT yet.",
  },

  "main.dialog.uninstall.title.app": {
    zh: "卸载 {name} 桌面应用？",
    en: "Uninstall the {name} desktop app?",
  },
  "main.dialog.uninstall.title.cli": {
    zh: "卸载 {name} 命令行工具？",
    en: "Uninstall the {name} command-line tool?",
  },
  "main.dialog.uninstall.trash.title": { zh: "移到废纸篓", en: "Moved to the Trash" },
  "main.dialog.uninstall.trash.body": {
    zh: "{path} 会被移到废纸篓；清倒废纸篓之前都可以放回。",
    en: "{path} is moved to the Trash; you can put it back until the Trash is emptied.",
  },
  "main.dialog.uninstall.command.title": { zh: "通过 npm 移除", en: "Removed with npm" },
  "main.dialog.uninstall.command.body": {
    zh: "YUT 会运行 npm uninstall -g，把它从 npm 全局目录中移除。",
    en: "YUT runs npm uninstall -g to remove it from the global npm folder.",
  },
  "main.dialog.uninstall.settings.title": {
    zh: "请在系统设置中卸载",
    en: "Uninstall it in system settings",
  },
  "main.dialog.uninstall.settings.body": {
    zh: "YUT 不会自行卸载这个应用；它会打开系统的已安装应用列表，你可以在其中找到 {name} 并卸载。",
    en: "YUT does not uninstall this app itself; it opens the system list of installed apps, where you can find {name} and uninstall it.",
  },
  "main.dialog.uninstall.disconnect.title": { zh: "会先断开连接", en: "It is disconnected first" },
  "main.dialog.uninstall.disconnect.body": {
    zh: "{name} 已通过 YUT 接入。YUT 会先断开它，并把配置恢复到接入前的样子。",
    en: "{name} has an YUT connection. YUT disconnects it first and restores its configuration to what it was before.",
  },
  "main.dialog.uninstall.left.title": { zh: "YUT 写入的内容会保留", en: "What YUT wrote stays" },
  "main.dialog.uninstall.left.body": {
    zh: "{name} 的配置在接入后被其他程序改写，因此卸载不会断开它：YUT 写入的内容会保留。如需收回，请先在 YUT 中断开，再卸载。",
    en: "The {name} configuration was rewritten elsewhere after it was connected, so uninstalling does not disconnect it: what YUT wrote stays in place. To take it back, disconnect it in YUT first, then uninstall.",
  },
  "main.dialog.uninstall.kept.title": { zh: "只移除程序本身", en: "Only the program is removed" },
  "main.dialog.uninstall.kept.body": {
    zh: "{name} 的设置和对话都会保留，重新安装后仍然在。",
    en: "Your {name} settings and conversations are kept, and will still be there if you install it again.",
  },
  "main.dialog.uninstall.confirm": { zh: "卸载", en: "Uninstall" },
  "main.dialog.uninstall.open": { zh: "打开系统设置", en: "Open system settings" },

  "main.toast.connected": { zh: "{name} 已接入 YutAI", en: "{name} is connected to YutAI" },
  "main.toast.repaired": { zh: "{name} 的连接已修复", en: "The {name} connection is repaired" },
  "main.toast.reconnected": { zh: "{name} 已重新接入 YutAI", en: "{name} is reconnected to YutAI" },
  "main.toast.updated": {
    zh: "{name} 的连接设置已更新",
    en: "The {name} connection settings are updated",
  },
  "main.toast.disconnected": { zh: "{name} 已断开", en: "{name} is disconnected" },
  "main.toast.undone": { zh: "已撤销", en: "Undone" },
  "main.toast.installed": { zh: "{name} 已安装", en: "{name} is installed" },
  "main.toast.installerOpened": {
    zh: "{name} 安装程序已就绪；安装完成后请回到这里",
    en: "The {name} installer is ready; come back here once it is installed",
  },
  "main.toast.appRevealed": {
    zh: "{name} 已就绪；把它拖进“应用程序”文件夹后回到这里",
    en: "{name} is ready; drag it into Applications, then come back here",
  },
  "main.toast.downloadPageOpened": {
    zh: "已打开 {name} 的官方下载页面",
    en: "Opened the official {name} download page",
  },
  "main.toast.codePrepared": {
    zh: "Claude Code 已就位。请在 Claude 中点击“重试”，或退出后重新打开 Claude。",
    en: "Claude Code is in place. Click Retry in Claude, or quit and reopen it.",
  },
  "main.toast.uninstalled": {
    zh: "{name} 已卸载；它的设置和对话都已保留",
    en: "{name} was uninstalled; its settings and conversations are kept",
  },
  "main.toast.uninstalledReleased": {
    zh: "{name} 已断开并卸载；它的设置和对话都已保留",
    en: "{name} was disconnected and uninstalled; its settings and conversations are kept",
  },
  "main.toast.uninstallSettings": {
    zh: "已打开系统的已安装应用列表；请在其中卸载 {name}",
    en: "Opened the system list of installed apps; uninstall {name} there",
  },
  "main.toast.revealFailed": {
    zh: "无法在访达中显示该文件",
    en: "Could not show this file in Finder",
  },
  "main.toast.modelChanged": {
    zh: "{name} 的默认模型已改为 {model}",
    en: "{name} now defaults to {model}",
  },
  "main.toast.routeSwitched": {
    zh: "{name} 已改用 {route}。请重新打开正在运行的会话。",
    en: "{name} now uses {route}. Reopen any running sessions.",
  },
  "main.toast.routeDefault": {
    zh: "从 YUT 打开时，{name} 将使用 {route}",
    en: "{name} uses {route} when opened from YUT",
  },
  "main.toast.ownSwitched": {
    zh: "{name} 的新对话已改用原有设置。YutAI 保持接入。",
    en: "New {name} conversations now use its original settings. YutAI stays connected.",
  },
  "main.toast.ownSwitched.generic": {
    zh: "{name} 已恢复使用原有设置。YutAI 保持接入。",
    en: "{name} is back on its original settings. YutAI stays connected.",
  },
  "main.toast.ownSwitched.claude-code": {
    zh: "{name} 已恢复使用原有设置。YutAI 的设置已保存，切换回来时重新写入。",
    en: "{name} is back on its original settings. The YutAI settings are saved and written back when you switch back.",
  },
  "main.toast.ownSwitched.claude-desktop": {
    zh: "{name} 已恢复使用你的 Claude 账号。YutAI 保持接入，随时可以切换回来。",
    en: "{name} is back on your Claude account. YutAI stays connected, so you can switch back at any time.",
  },
} as const satisfies FeatureTable;
