// Confirmations before connecting, disconnecting and switching routes, per agent.
import type { FeatureTable } from "./types";

export const dialogTexts = {
  "main.dialog.generic.connect.title": {
    zh: "将 {name} 接入 YutAI？",
    en: "Connect {name} to YutAI?",
  },
  "main.dialog.generic.connect.description": {
    zh: "YUT 会修改 {name} 的配置，让它经由 YutAI 使用模型。",
    en: "YUT changes the {name} config so that it uses models through YutAI.",
  },
  "main.dialog.generic.connect.1.title": {
    zh: "随时可以断开",
    en: "You can disconnect at any time",
  },
  "main.dialog.generic.connect.1.body": {
    zh: "断开后，YUT 写入的设置会被移除，原来的值会恢复。",
    en: "Disconnecting removes what YUT wrote and puts the original values back.",
  },
  "main.dialog.generic.connect.confirm": { zh: "接入", en: "Connect" },
  "main.dialog.generic.disconnect.title": { zh: "断开 {name}？", en: "Disconnect {name}?" },
  "main.dialog.generic.disconnect.description": {
    zh: "{name} 将不再经由 YutAI 使用模型。",
    en: "{name} will no longer use models through YutAI.",
  },
  "main.dialog.generic.disconnect.1.title": {
    zh: "恢复原来的设置",
    en: "The original settings come back",
  },
  "main.dialog.generic.disconnect.1.body": {
    zh: "YUT 写入的设置会被移除，{name} 恢复接入前的配置。",
    en: "What YUT wrote is removed and {name} goes back to the config it had before connecting.",
  },
  "main.dialog.generic.disconnect.confirm": { zh: "断开", en: "Disconnect" },

  "main.dialog.claude-desktop.connect.title": {
    zh: "将 {name} 接入 YutAI？",
    en: "Connect {name} to YutAI?",
  },
  "main.dialog.claude-desktop.connect.description": {
    zh: "接入后，{name} 改用 YutAI 的模型。",
    en: "Once connected, {name} uses YutAI models.",
  },
  "main.dialog.claude-desktop.connect.1.title": {
    zh: "不再使用你的 Claude 账号",
    en: "Your Claude account is not used",
  },
  "main.dialog.claude-desktop.connect.1.body": {
    zh: "接入期间，请求经由 YutAI 发送并从你的 YutAI 余额扣费；依赖 Claude 账号的功能可能无法使用。",
    en: "While connected, requests go through YutAI and are paid from your YutAI balance; features that need a Claude account may be unavailable.",
  },
  "main.dialog.claude-desktop.connect.2.title": {
    zh: "Claude 需要重启",
    en: "Claude needs to restart",
  },
  "main.dialog.claude-desktop.connect.2.body": {
    zh: "如果 Claude 正在运行，接入时会先退出，完成后重新打开。",
    en: "If Claude is running, it quits first and reopens when done.",
  },
  "main.dialog.claude-desktop.connect.3.title": {
    zh: "随时可以断开",
    en: "You can disconnect at any time",
  },
  "main.dialog.claude-desktop.connect.3.body": {
    zh: "断开后，Claude 恢复使用原来的设置，对话不受影响。",
    en: "Disconnecting puts Claude back on its original settings; your conversations are not affected.",
  },
  "main.dialog.claude-desktop.connect.confirm": { zh: "接入", en: "Connect" },
  "main.dialog.claude-desktop.disconnect.title": { zh: "断开 {name}？", en: "Disconnect {name}?" },
  "main.dialog.claude-desktop.disconnect.description": {
    zh: "{name} 将恢复使用原来的设置。",
    en: "{name} goes back to its original settings.",
  },
  "main.dialog.claude-desktop.disconnect.1.title": {
    zh: "移除 YUT 写入的设置",
    en: "What YUT wrote is removed",
  },
  "main.dialog.claude-desktop.disconnect.1.body": {
    zh: "Claude 的配置会恢复到接入前的样子。",
    en: "The Claude config goes back to how it was before connecting.",
  },
  "main.dialog.claude-desktop.disconnect.2.title": {
    zh: "Claude 需要重启",
    en: "Claude needs to restart",
  },
  "main.dialog.claude-desktop.disconnect.2.body": {
    zh: "如果 Claude 正在运行，断开时会先退出，完成后重新打开。",
    en: "If Claude is running, it quits first and reopens when done.",
  },
  "main.dialog.claude-desktop.disconnect.3.title": {
    zh: "对话会保留",
    en: "Conversations are kept",
  },
  "main.dialog.claude-desktop.disconnect.3.body": {
    zh: "断开不会删除任何对话；再次接入即可继续使用 YutAI。",
    en: "Disconnecting deletes no conversations; connect again to use YutAI once more.",
  },
  "main.dialog.claude-desktop.disconnect.confirm": { zh: "断开", en: "Disconnect" },

  "main.dialog.codex.disconnect.title": { zh: "断开 {name}？", en: "Disconnect {name}?" },
  "main.dialog.codex.disconnect.description": {
    zh: "{name} 将恢复使用原来的模型提供方。",
    en: "{name} goes back to its original model provider.",
  },
  "main.dialog.codex.disconnect.1.title": {
    zh: "移除 YutAI 提供方",
    en: "The YutAI provider is removed",
  },
  "main.dialog.codex.disconnect.1.body": {
    zh: "YUT 写入 config.toml 的设置会被移除，原来的值会恢复。",
    en: "What YUT wrote into config.toml is removed and the original values come back.",
  },
  "main.dialog.codex.disconnect.2.title": {
    zh: "正在运行的会话需要重新打开",
    en: "Running sessions need to be reopened",
  },
  "main.dialog.codex.disconnect.2.body": {
    zh: "已打开的 {name} 会话在重新打开前可能继续出错。",
    en: "Open {name} sessions may keep failing until they are reopened.",
  },
  "main.dialog.codex.disconnect.3.title": {
    zh: "经由 YutAI 的会话无法继续",
    en: "Sessions started through YutAI cannot be continued",
  },
  "main.dialog.codex.disconnect.3.body": {
    zh: "这些会话属于 YutAI 提供方，断开后在 {name} 中将无法恢复。",
    en: "They belong to the YutAI provider, so {name} cannot resume them after disconnecting.",
  },
  "main.dialog.codex.disconnect.footnote": {
    zh: "再次接入 YutAI 后，这些会话可以照常继续。",
    en: "Connect to YutAI again and those sessions can be continued as before.",
  },
  "main.dialog.codex.disconnect.confirm": { zh: "断开", en: "Disconnect" },

  "main.dialog.claude-code.connect.title": {
    zh: "将 {name} 接入 YutAI？",
    en: "Connect {name} to YutAI?",
  },
  "main.dialog.claude-code.connect.description": {
    zh: "YUT 会修改 settings.json，让 {name} 经由 YutAI 发送请求。",
    en: "YUT changes settings.json so that {name} sends its requests through YutAI.",
  },
  "main.dialog.claude-code.connect.1.title": {
    zh: "你自己的 API 设置会被替换",
    en: "Your own API settings are replaced",
  },
  "main.dialog.claude-code.connect.1.body": {
    zh: "如果 settings.json 已经设置了 API 密钥或网关地址，接入期间会被替换；断开后恢复。",
    en: "If settings.json already sets an API key or gateway address, they are replaced while connected and come back when you disconnect.",
  },
  "main.dialog.claude-code.connect.2.title": {
    zh: "正在运行的会话需要重新打开",
    en: "Running sessions need to be reopened",
  },
  "main.dialog.claude-code.connect.2.body": {
    zh: "新会话立即使用 YutAI；已打开的会话重新打开后才会生效。",
    en: "New sessions use YutAI at once; open sessions change once you reopen them.",
  },
  "main.dialog.claude-code.connect.3.title": {
    zh: "随时可以断开",
    en: "You can disconnect at any time",
  },
  "main.dialog.claude-code.connect.3.body": {
    zh: "断开后，settings.json 会恢复到接入前的样子，你之后做的修改会保留。",
    en: "Disconnecting restores settings.json to how it was before; edits you made since are kept.",
  },
  "main.dialog.claude-code.connect.confirm": { zh: "接入", en: "Connect" },
  "main.dialog.claude-code.disconnect.title": { zh: "断开 {name}？", en: "Disconnect {name}?" },
  "main.dialog.claude-code.disconnect.description": {
    zh: "{name} 将恢复使用原来的设置。",
    en: "{name} goes back to its original settings.",
  },
  "main.dialog.claude-code.disconnect.1.title": {
    zh: "正在运行的会话可能出错",
    en: "Running sessions may fail",
  },
  "main.dialog.claude-code.disconnect.1.body": {
    zh: "已打开的 {name} 会话会立即失去 YutAI 的连接，请在断开后重新打开它们。",
    en: "Open {name} sessions lose their YutAI connection at once; reopen them after disconnecting.",
  },
  "main.dialog.claude-code.disconnect.2.title": {
    zh: "恢复原来的设置",
    en: "The original settings come back",
  },
  "main.dialog.claude-code.disconnect.2.body": {
    zh: "YUT 写入 settings.json 的设置会被移除，你之后做的修改会保留。",
    en: "What YUT wrote into settings.json is removed; edits you made since are kept.",
  },
  "main.dialog.claude-code.disconnect.confirm": { zh: "断开", en: "Disconnect" },

  "main.dialog.workbuddy.connect.title": {
    zh: "将 {name} 接入 YutAI？",
    en: "Connect {name} to YutAI?",
  },
  "main.dialog.workbuddy.connect.description": {
    zh: "YUT 会把 YutAI 的模型加入 {name}。",
    en: "YUT adds YutAI models to {name}.",
  },
  "main.dialog.workbuddy.connect.1.title": {
    zh: "API 密钥会写入配置文件",
    en: "Your API key is written into its config file",
  },
  "main.dialog.workbuddy.connect.1.body": {
    zh: "{name} 只能从配置文件读取密钥，因此密钥会以明文保存在本机。断开后会被删除。",
    en: "{name} reads keys only from its config file, so the key is stored there as plain text on this computer. Disconnecting deletes it.",
  },
  "main.dialog.workbuddy.connect.2.title": {
    zh: "模型列表中加入 YutAI 的模型",
    en: "YutAI models join the model list",
  },
  "main.dialog.workbuddy.connect.2.body": {
    zh: "原有模型不受影响，在 {name} 中选择 YutAI 的模型即可使用。",
    en: "Its own models are not affected; pick a YutAI model in {name} to use it.",
  },
  "main.dialog.workbuddy.connect.3.title": {
    zh: "{name} 需要重启",
    en: "{name} needs to restart",
  },
  "main.dialog.workbuddy.connect.3.body": {
    zh: "重新打开 {name} 后，新模型才会出现。",
    en: "The new models appear after you reopen {name}.",
  },
  "main.dialog.workbuddy.connect.confirm": { zh: "接入", en: "Connect" },

  "main.dialog.switch.title": { zh: "将 {name} 切换到 {route}", en: "Switch {name} to {route}" },
  "main.dialog.switch.app.title": { zh: "{name} 需要重启。", en: "{name} needs to restart." },
  "main.dialog.switch.app.body": {
    zh: "如果正在运行，切换时会先退出，完成后重新打开。",
    en: "If it is running, it quits first and reopens when done.",
  },
  "main.dialog.switch.sessions.title": {
    zh: "正在运行的 {name} 会话需要重新打开。",
    en: "Running {name} sessions need to be reopened.",
  },
  "main.dialog.switch.sessions.body": {
    zh: "已打开的会话会立即读到新配置，在重新打开前可能一直出错。切换后请退出并重新打开它们。",
    en: "Open sessions pick up the new config at once and may keep failing until reopened. After switching, quit and reopen them.",
  },
  "main.dialog.switch.own.title": {
    zh: "只有新的 {name} 对话会改变。",
    en: "Only new {name} conversations change.",
  },
  "main.dialog.switch.own.body": {
    zh: "经由 YutAI 开始的对话可以继续使用，YutAI 也保持接入，随时可以切换回来。",
    en: "Conversations started through YutAI keep working, and YutAI stays connected so you can switch back.",
  },
  "main.dialog.switch.own.generic.title": { zh: "YutAI 保持接入。", en: "YutAI stays connected." },
  "main.dialog.switch.own.generic.body": {
    zh: "{name} 恢复使用原有设置。之后随时可以切换回来，无需重新接入。",
    en: "{name} goes back to its original settings. You can switch back at any time without connecting again.",
  },
  "main.dialog.switch.own.claude-code.title": {
    zh: "{name} 恢复使用原有设置。",
    en: "{name} goes back to its original settings.",
  },
  "main.dialog.switch.own.claude-code.body": {
    zh: "YUT 写入的值会恢复为原来的值，你之后做的修改会保留。YutAI 的连接、默认模型和偏好会保留，切换回来时重新写入。",
    en: "What YUT wrote goes back to its original values; anything you changed since is kept. The YutAI connection, default model and preferences are kept and written back when you switch back.",
  },
  "main.dialog.switch.conversations.title": {
    zh: "两边的对话各自独立。",
    en: "The two sides keep separate conversations.",
  },
  "main.dialog.switch.conversations.body": {
    zh: "切换后你看到的是原有设置下的对话。经由 YutAI 的对话不会丢失，切换回来后会重新出现。YutAI 保持接入，无需重新接入。",
    en: "After switching you see the conversations from the original settings. The ones from YutAI are not lost and return when you switch back. YutAI stays connected, so there is no need to connect again.",
  },
  "main.dialog.switch.confirm": { zh: "切换", en: "Switch" },

  "main.dialog.signIn.title": { zh: "登录 YutAI", en: "Sign in to YutAI" },
  "main.dialog.signIn.body": {
    zh: "登录你的 YutAI 账号后，{name} 才能使用 YutAI 线路。不登录也可以在「设置 › 线路」中添加并使用你自己的 API 密钥。",
    en: "Sign in to your YutAI account to use {name} with the YutAI route. You can add and use your own API keys under Settings › Routes without signing in.",
  },
  "main.dialog.signIn.confirm": { zh: "登录 YutAI", en: "Sign in to YutAI" },
} as const satisfies FeatureTable;
