// Diagnostics: the checks of account, network and connected apps, and the copyable report.
import type { FeatureTable } from "./types";

export const doctorTexts = {
  "doctor.title": { zh: "诊断", en: "Diagnostics" },
  "doctor.copy": { zh: "复制报告", en: "Copy report" },
  "doctor.copy.unavailable": { zh: "检查完成后可用", en: "Available once a check has finished" },
  "doctor.recheck": { zh: "重新检查", en: "Check again" },
  "doctor.checking": { zh: "正在检查", en: "Checking" },
  "doctor.summary": { zh: "检查结果", en: "Results" },
  "doctor.fix": { zh: "修复", en: "Fix" },
  "doctor.fixing": { zh: "正在修复", en: "Fixing" },
  "doctor.fixed": { zh: "{name} 的连接已修复", en: "The {name} connection is repaired" },
  "doctor.fixFailed": { zh: "{name} 未能修复。", en: "{name} could not be fixed." },
  "doctor.copied": { zh: "报告已复制", en: "Report copied" },
  "doctor.copyFailed": { zh: "无法复制报告", en: "Could not copy the report" },
  "doctor.checkedAt": { zh: "上次检查：{when}", en: "Last checked: {when}" },
  "doctor.footnote": {
    zh: "报告中不含完整的 API 密钥，可以放心发给客服。",
    en: "The report does not include your full API key, so you can send it to support.",
  },

  "doctor.count.ok": { zh: "{count} 项正常", en: "{count} OK" },
  "doctor.count.warn": { zh: "{count} 项需要留意", en: "{count} need attention" },
  "doctor.count.fail": { zh: "{count} 项失败", en: "{count} failed" },
  "doctor.status.ok": { zh: "正常", en: "OK" },
  "doctor.status.warn": { zh: "需要留意", en: "Needs attention" },
  "doctor.status.fail": { zh: "失败", en: "Failed" },

  "doctor.empty.title": { zh: "没有结果", en: "No results" },
  "doctor.empty.body": {
    zh: "这次检查没有返回结果，可以重新检查。",
    en: "This check returned no results. You can check again.",
  },

  "doctor.group.account": { zh: "账户与网络", en: "Account and network" },
  "doctor.group.tools": { zh: "已接入的应用", en: "Connected apps" },
  "doctor.group.other": { zh: "其他", en: "Other" },

  "doctor.report.title": { zh: "YUT 诊断报告", en: "YUT diagnostics report" },
  "doctor.report.version": { zh: "yut 版本", en: "yut version" },
  "doctor.report.gateway": { zh: "网关", en: "Gateway" },
} as const satisfies FeatureTable;
