// Models of the gateway and their speed test.
import type { FeatureTable } from "./types";

export const modelsTexts = {
  "models.title": { zh: "模型", en: "Models" },
  "models.search": { zh: "搜索模型", en: "Search models" },
  "models.more": { zh: "再显示 {count} 个", en: "Show {count} more" },
  "models.loading": { zh: "正在读取模型列表", en: "Loading the model list" },
  "models.matches": { zh: "找到 {count} 个", en: "{count} found" },
  "models.count": { zh: "{count} 个可用模型", en: "{count} models available" },
  "models.footnote": {
    zh: "此列表仅供参考。切换模型请使用各应用内的模型选择器。",
    en: "This list is for reference. Switch models with the model picker in each app.",
  },
  "models.empty.title": {
    zh: "当前 API 密钥没有可用的模型",
    en: "No models are available for the current API key",
  },
  "models.empty.body": {
    zh: "可能是 API 密钥的权限或余额所致，可以在「诊断」中检查。",
    en: "This may be caused by the permissions or the balance of the API key. Check it in Diagnostics.",
  },
  "models.family.claude": { zh: "Claude", en: "Claude" },
  "models.family.gpt": { zh: "GPT", en: "GPT" },
  "models.family.gemini": { zh: "Gemini", en: "Gemini" },
  "models.family.deepseek": { zh: "DeepSeek", en: "DeepSeek" },
  "models.family.other": { zh: "其他", en: "Other" },
  "models.noMatch.title": { zh: "没有与“{query}”匹配的模型", en: "No models match “{query}”" },
  "models.noMatch.body": { zh: "试试输入模型名称的一部分。", en: "Try part of a model name." },
  "models.signedOut.title": { zh: "登录后查看 YutAI 模型", en: "Sign in to view YutAI models" },
  "models.signedOut.body": {
    zh: "登录 YutAI 账号后，即可浏览 YutAI 模型并测速。自定义线路的模型列表请在「设置 › 线路」中管理。",
    en: "Sign in to your YutAI account to browse and speed-test YutAI models. Manage model lists for custom routes under Settings › Routes.",
  },

  "models.speed.testOne": { zh: "测速 {model}", en: "Speed test {model}" },
  "models.speed.testing": { zh: "正在测速", en: "Testing" },
  "models.speed.busy": {
    zh: "正在测速，完成后可以再次测试。",
    en: "A speed test is running. You can test again when it finishes.",
  },
  "models.speed.billing": {
    zh: "测速会发送真实的模型请求，按实际用量计费。",
    en: "Speed tests send real model requests and are billed by actual usage.",
  },
  "models.speed.running.default": { zh: "正在测试默认模型", en: "Testing the default models" },
  "models.speed.running.model": { zh: "正在测试 {model}", en: "Testing {model}" },
  "models.speed.summary": {
    zh: "连接 {connect} · {tested} · {when}",
    en: "Connect {connect} · {tested} · {when}",
  },
  "models.speed.tested.one": { zh: "已测试 1 个模型", en: "1 model tested" },
  "models.speed.tested.many": { zh: "已测试 {count} 个模型", en: "{count} models tested" },
  "models.speed.again": { zh: "再测一次", en: "Test again" },
  "models.speed.failed": { zh: "测速失败", en: "Speed test failed" },
  "models.speed.first": { zh: "首字 {time}", en: "TTFT {time}" },
  "models.speed.detail": {
    zh: "首字用时 {first} · 总用时 {total} · {when}",
    en: "Time to first token {first} · Total {total} · {when}",
  },
  "models.speed.failure.rateLimited": { zh: "请求过于频繁", en: "Rate limited" },
  "models.speed.failure.timeout": { zh: "超时", en: "Timed out" },
  "models.speed.failure.unsupported": { zh: "不支持", en: "Unsupported" },
  "models.speed.failure.other": { zh: "失败", en: "Failed" },
  "models.speed.failure.detail": { zh: "{message} · {when}", en: "{message} · {when}" },
} as const satisfies FeatureTable;
