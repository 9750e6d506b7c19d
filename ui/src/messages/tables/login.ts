// Sign-in: through the browser or with an API key.
import type { FeatureTable } from "./types";
import { API_KEY_PREFIX } from "../api-key";

export const loginTexts = {
  "login.title": { zh: "登录 YutAI", en: "Sign in to YutAI" },
  "login.lead": {
    zh: "登录后即可把 Claude Code、Codex 等应用接入 YutAI。API 密钥只保存在这台电脑上。",
    en: "Sign in to connect Claude Code, Codex and other apps to YutAI. Your API key is stored only on this computer.",
  },
  "login.or": { zh: "或", en: "or" },
  "login.reuse": {
    zh: "已在命令行登录过 yut？YUT 会沿用这台电脑上保存的登录信息。",
    en: "Signed in to yut on the command line? YUT reuses the sign-in saved on this computer.",
  },
  "login.done": { zh: "已登录。", en: "Signed in." },
  "login.envOverride": {
    zh: "已登录，但环境变量 YUT_API_KEY 已设置，会优先使用它。",
    en: "Signed in, but the YUT_API_KEY environment variable is set and takes precedence.",
  },
  "login.renew.lead": {
    zh: "当前 API 密钥：{key}。重新登录会替换这台电脑上保存的 API 密钥。",
    en: "Current API key: {key}. Signing in again replaces the API key saved on this computer.",
  },

  "login.browser.action": { zh: "在浏览器中登录", en: "Sign in with the browser" },
  "login.browser.note": {
    zh: "将在浏览器中打开 YutAI 的授权页面，授权完成后 YUT 会自动继续。",
    en: "The YutAI authorization page opens in your browser; YUT continues once you have authorized.",
  },
  "login.browser.waiting": {
    zh: "正在等待浏览器中的授权",
    en: "Waiting for authorization in the browser",
  },
  "login.browser.waitingNote": {
    zh: "在浏览器中完成授权后，YUT 会自动继续。",
    en: "YUT continues automatically after you authorize in the browser.",
  },
  "login.browser.reopen": { zh: "重新打开授权页面", en: "Reopen the authorization page" },
  "login.browser.copy": {
    zh: "请复制以下地址，在浏览器中打开：",
    en: "Copy this address and open it in your browser:",
  },
  "login.browser.useKey": { zh: "改用 API 密钥登录", en: "Use an API key instead" },

  "login.key.label": { zh: "API 密钥", en: "API key" },
  "login.key.placeholder": { zh: `${API_KEY_PREFIX}…`, en: `${API_KEY_PREFIX}…` },
  "login.key.reveal": { zh: "显示 API 密钥", en: "Show API key" },
  "login.key.submitting": { zh: "正在登录", en: "Signing in" },
  "login.key.console": { zh: "从控制台获取 API 密钥", en: "Get an API key from the console" },
} as const satisfies FeatureTable;
