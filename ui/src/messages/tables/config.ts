// Connection settings: what YUT wrote into an agent's config file, and its preferences.
import type { FeatureTable } from "./types";

export const configTexts = {
  "config.title": { zh: "连接设置", en: "Connection settings" },
  "config.backup.title": {
    zh: "接入前已备份的原始文件",
    en: "Original file backed up before connecting",
  },

  "config.group.gateway": { zh: "网关地址", en: "Gateway address" },
  "config.group.key": { zh: "API 密钥读取程序", en: "API key helper" },
  "config.group.cleared": { zh: "已清除的冲突项", en: "Cleared conflicts" },
  "config.group.model": { zh: "模型设置", en: "Model settings" },
  "config.group.catalog": { zh: "模型目录", en: "Model catalog" },
  "config.group.session": { zh: "会话标识", en: "Session identity" },
  "config.group.profile": { zh: "配置档案", en: "Profile" },
  "config.group.preference": { zh: "偏好设置", en: "Preferences" },
  "config.group.count": { zh: "{count}", en: "{count}" },

  "config.item.state.edited": { zh: "已修改", en: "Edited" },
  "config.item.state.missing": { zh: "缺失", en: "Missing" },
  "config.item.state.unknown": { zh: "未知", en: "Unknown" },
  "config.item.disconnect.keep": { zh: "断开后保留", en: "Kept on disconnect" },

  "config.kept.title": { zh: "断开后保留你的修改", en: "Your edits kept on disconnect" },

  "config.outdated.title": { zh: "待更新的配置", en: "Pending config updates" },
  "config.outdated.modelsAdded": {
    zh: "新增 {count} 个模型：{models}",
    en: "Added {count} models: {models}",
  },
  "config.outdated.modelsRemoved": {
    zh: "移除 {count} 个模型：{models}",
    en: "Removed {count} models: {models}",
  },
  "config.outdated.empty": { zh: "无", en: "none" },
  "config.outdated.arrow": { zh: "{written} -> {wanted}", en: "{written} -> {wanted}" },

  "config.owned.title": { zh: "YUT 创建的文件", en: "Files created by YUT" },
  "config.owned.missing": { zh: "缺失", en: "Missing" },

  "config.prefs.resolved": { zh: "实际生效：{value}", en: "Effective: {value}" },
  "config.prefs.highRisk": { zh: "高风险", en: "High risk" },
  "config.prefs.unsupported": { zh: "不兼容", en: "Incompatible" },
  "config.prefs.locked.outdated": {
    zh: "请先更新连接设置，再修改偏好。",
    en: "Update the connection settings before changing preferences.",
  },
  "config.prefs.locked.broken": {
    zh: "请先修复连接设置，再修改偏好。",
    en: "Repair the connection settings before changing preferences.",
  },
  "config.prefs.locked.overridden": {
    zh: "请先重新接入 YutAI，再修改偏好。",
    en: "Reconnect to YutAI before changing preferences.",
  },
  "config.prefs.applies.immediate": { zh: "立即生效", en: "Takes effect immediately" },
  "config.prefs.applies.new-session": { zh: "对新会话生效", en: "Applies to new sessions" },
  "config.prefs.applies.no-restart": {
    zh: "无需重启即可生效",
    en: "Takes effect without restarting",
  },
  "config.prefs.applies.restart": { zh: "重启应用后生效", en: "Applies after restarting the app" },
  "config.prefs.confirmRisk.title": { zh: "确认启用「{value}」？", en: "Enable “{value}”?" },
  "config.prefs.confirmRisk.body": {
    zh: "你正在把 {name} 的「{field}」设为高风险选项「{value}」。它可能跳过常规安全确认，请确认只在信任的环境中使用。",
    en: "You are setting “{field}” of {name} to the high-risk option “{value}”. It may skip the usual safety prompts; use it only in environments you trust.",
  },
  "config.prefs.confirmRisk.confirm": { zh: "启用", en: "Enable" },
  "config.prefs.toast.changed": {
    zh: "{name} 的「{field}」已改为 {value}（{applies}）",
    en: "{field} of {name} is now {value} ({applies})",
  },
  "config.prefs.conflict.title": {
    zh: "有偏好与当前设置冲突",
    en: "A preference conflicts with the current settings",
  },
  "config.prefs.conflict.item": {
    zh: "{label}（{value}）：{reason}",
    en: "{label} ({value}): {reason}",
  },
  "config.prefs.conflict.itemPlain": {
    zh: "{label}（{value}）与当前设置不兼容",
    en: "{label} ({value}) is not compatible with the current settings",
  },
  "config.prefs.conflict.separator": { zh: "；", en: "; " },
  "config.prefs.conflict.toast": { zh: "注意：{detail}", en: "Note: {detail}" },

  "config.raw.summary": { zh: "原始改动（{count}）", en: "Raw changes ({count})" },

  "config.summary.items": {
    zh: "YUT 修改了 {file} 中的 {count} 项设置",
    en: "YUT changed {count} settings in {file}",
  },
  "config.summary.itemsOwned": {
    zh: "YUT 修改了 {file} 中的 {count} 项设置，并创建了 {owned} 个文件",
    en: "YUT changed {count} settings in {file} and created {owned} files",
  },
  "config.summary.fileGone": { zh: "{file} 已不存在", en: "{file} no longer exists" },
  "config.summary.unreadable": { zh: "无法读取 {file}", en: "Could not read {file}" },
  "config.summary.note.intact": {
    zh: "按用途分组。断开后，一切都会恢复到接入前的样子。",
    en: "Grouped by purpose. Everything is restored to how it was when you disconnect.",
  },
  "config.summary.note.edited": {
    zh: "接入后有人改动过其中的设置。断开时会恢复 YUT 写入的部分，其余修改保持不变。",
    en: "Some of these settings were edited after connecting. Disconnecting restores what YUT wrote and leaves the other edits as they are.",
  },
  "config.summary.note.kept": {
    zh: "有 {count} 项你修改过的设置会在断开后保留。",
    en: "{count} of your edits will be kept when you disconnect.",
  },
  "config.summary.note.fileGone": {
    zh: "接入时修改的配置文件已被删除或移走。修复连接会重新写入设置。",
    en: "The config file changed when connecting was deleted or moved. Repairing the connection writes the settings again.",
  },
  "config.summary.note.unreadable": {
    zh: "配置文件存在，但 YUT 读不出它的内容。请检查文件格式后再试。",
    en: "The config file exists, but YUT cannot read it. Check its format and try again.",
  },
  "config.summary.note.outdated": {
    zh: "有待更新的设置。更新连接设置后即可生效。",
    en: "Some settings are out of date. Update the connection settings to apply them.",
  },
} as const satisfies FeatureTable;
