// Projects and sessions of an agent, and deleting sessions.
import type { FeatureTable } from "./types";

export const sessionsTexts = {
  "main.sessions.title": { zh: "项目与会话", en: "Projects and sessions" },
  "main.sessions.newHint": { zh: "在 {project} 中新建会话", en: "New session in {project}" },
  "main.sessions.untitled": { zh: "未命名会话", en: "Untitled session" },
  "main.sessions.list": { zh: "{project} 中的会话", en: "Sessions in {project}" },
  "main.sessions.more": { zh: "显示更多（{count}）", en: "Show more ({count})" },
  "main.sessions.moreFolders": {
    zh: "显示更多项目（{count}）",
    en: "Show more projects ({count})",
  },
  "main.sessions.loading": { zh: "正在读取会话", en: "Loading sessions" },
  "main.sessions.empty": {
    zh: "还没有会话。选择一个文件夹开始吧。",
    en: "No sessions yet. Choose a folder to start one.",
  },
  "main.sessions.failed": { zh: "无法读取会话", en: "Could not read sessions" },
  "main.sessions.fork": { zh: "在 {line} 上继续", en: "Continue on {line}" },
  "main.sessions.forkHint": { zh: "在新副本中继续", en: "Continues in a new copy" },
  "main.sessions.blocked.missing-dir": {
    zh: "该文件夹已不存在",
    en: "The folder no longer exists",
  },

  "main.delete.clear": { zh: "清除选择", en: "Clear selection" },
  "main.delete.pick": { zh: "选择要删除的会话：", en: "Select a session to delete:" },
  "main.delete.count": { zh: "已选 {count} 个", en: "{count} selected" },
  "main.delete.pickAll": { zh: "全选", en: "Select all" },
  "main.delete.pickNone": { zh: "取消全选", en: "Deselect all" },
  "main.delete.busy": { zh: "正在删除", en: "Deleting" },
  "main.delete.deleting": { zh: "正在删除", en: "Deleting" },
  "main.delete.action.one": { zh: "删除 {count} 个会话", en: "Delete {count} session" },
  "main.delete.action.other": { zh: "删除 {count} 个会话", en: "Delete {count} sessions" },
  "main.delete.dialog.title.one": {
    zh: "删除 {name} 的 {count} 个会话？",
    en: "Delete {count} session from {name}?",
  },
  "main.delete.dialog.title.other": {
    zh: "删除 {name} 的 {count} 个会话？",
    en: "Delete {count} sessions from {name}?",
  },
  "main.delete.dialog.gone.title": { zh: "删除后无法恢复。", en: "They cannot be recovered." },
  "main.delete.dialog.gone.body": {
    zh: "这会删除本机上 {name} 的会话记录，包括其中的对话。YUT 不保留任何副本。",
    en: "This deletes the {name} session records on this computer, including their conversations. YUT keeps no copy.",
  },
  "main.delete.dialog.close.title": { zh: "请先关闭这些会话。", en: "Close these sessions first." },
  "main.delete.dialog.close.body": {
    zh: "YUT 无法总是判断会话是否仍在使用。删除正在使用的会话可能失败，或损坏它。",
    en: "YUT cannot always tell whether a session is still in use. Deleting one that is in use may fail or damage it.",
  },
  "main.delete.dialog.confirm.one": { zh: "删除 {count} 个会话", en: "Delete {count} session" },
  "main.delete.dialog.confirm.other": { zh: "删除 {count} 个会话", en: "Delete {count} sessions" },
  "main.delete.dialog.where": {
    zh: "要删除的会话所在的文件夹",
    en: "Folders holding the sessions to delete",
  },
  "main.delete.dialog.folder.one": { zh: "{count} 个会话", en: "{count} session" },
  "main.delete.dialog.folder.other": { zh: "{count} 个会话", en: "{count} sessions" },
  "main.delete.toast.deleted.one": {
    zh: "已删除 {name} 的 {count} 个会话",
    en: "Deleted {count} session from {name}",
  },
  "main.delete.toast.deleted.other": {
    zh: "已删除 {name} 的 {count} 个会话",
    en: "Deleted {count} sessions from {name}",
  },
  "main.delete.toast.partial.one": {
    zh: "该会话未被删除，原因见列表上方",
    en: "The session was not deleted; the reason is above the list",
  },
  "main.delete.toast.partial.other": {
    zh: "{total} 个会话中有 {failed} 个未被删除，原因见列表上方",
    en: "{failed} of {total} sessions were not deleted; the reasons are above the list",
  },
  "main.delete.toast.gone": {
    zh: "所选会话已不存在",
    en: "The selected sessions were already gone",
  },
  "main.delete.failed.one": {
    zh: "{count} 个会话未能删除：",
    en: "{count} session could not be deleted:",
  },
  "main.delete.failed.other": {
    zh: "{count} 个会话未能删除：",
    en: "{count} sessions could not be deleted:",
  },
  "main.delete.reason.active": {
    zh: "仍在使用中；请关闭后再删除",
    en: "still in use; close it and delete again",
  },
  "main.delete.reason.outside": {
    zh: "它的记录不在 {name} 的会话文件夹中，因此没有删除",
    en: "its record is not in the {name} session folder, so it was not deleted",
  },
  "main.delete.reason.missing": {
    zh: "找不到 {name} 的命令行",
    en: "the {name} command line was not found",
  },
  "main.delete.reason.refused": {
    zh: "{name} 没有删除它（{code}）",
    en: "{name} did not delete it ({code})",
  },
  "main.delete.reason.unsure": {
    zh: "YUT 无法判断它是否仍在使用，因此没有删除",
    en: "YUT could not tell whether it is in use, so it was not deleted",
  },
  "main.delete.reason.ambiguous": {
    zh: "有多条记录使用同一个 ID，因此都没有删除",
    en: "more than one record has this id, so none was deleted",
  },
  "main.delete.reason.unconfirmed": {
    zh: "{name} 报告已删除，但它仍在列表中；请稍后再查看",
    en: "{name} reported it deleted, but it is still listed; check again shortly",
  },
  "main.delete.reason.late": {
    zh: "这一批在处理到它之前已超时；请再删除一次",
    en: "this batch timed out before reaching it; delete it again",
  },
  "main.delete.reason.unknown": {
    zh: "结果未知；请查看列表",
    en: "result unknown; check the list",
  },
  "main.delete.reason.unsent": { zh: "未尝试删除", en: "not attempted" },
  "main.delete.reason.other": { zh: "无法删除（{code}）", en: "could not be removed ({code})" },
} as const satisfies FeatureTable;
