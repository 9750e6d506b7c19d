// Usage: balance and spend of the signed-in account.
import type { FeatureTable } from "./types";

export const usageTexts = {
  "usage.title": { zh: "用量", en: "Usage" },
  "usage.keySpend": {
    zh: "当前 API 密钥累计花费：{amount}",
    en: "Total cost of the current API key: {amount}",
  },
  "usage.unknown": { zh: "暂时无法获取", en: "Unavailable right now" },
  "usage.details": {
    zh: "用量明细和账单可在 YutAI 控制台查看。",
    en: "Usage details and billing are available in the YutAI console.",
  },
  "usage.signedOut.title": { zh: "登录后查看用量", en: "Sign in to view usage" },
  "usage.signedOut.body": {
    zh: "登录 YutAI 账号后即可查看余额和 API 密钥的花费。自定义线路由各自的服务商计费。",
    en: "Sign in to your YutAI account to check your balance and API key spend. Custom routes are billed by their own providers.",
  },
} as const satisfies FeatureTable;
