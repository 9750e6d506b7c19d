// Lint of the front end: TypeScript's recommended rules, the rules of hooks, the layers rule and
// the rule that keeps reported values out of checked message keys.
import path from "node:path";
import { fileURLToPath } from "node:url";
import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";
import { layersRule } from "./lint/layers.js";
import { messageKeysRule } from "./lint/messageKeys.js";

const srcDir = path.join(path.dirname(fileURLToPath(import.meta.url)), "src");

export default tseslint.config(
  { ignores: ["dist", "node_modules"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: {
      "react-hooks": reactHooks,
      yut: { rules: { layers: layersRule(srcDir), "message-keys": messageKeysRule } },
    },
    rules: {
      // The rules of hooks; the compiler-era rules stay off, as the stores keep the latest
      // callback in a ref on purpose.
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
    },
  },
  {
    // Tests may reach across layers to put a real bridge or client under a view.
    files: ["src/**/*.{ts,tsx}"],
    ignores: ["src/**/*.test.{ts,tsx}"],
    rules: { "yut/layers": "error", "yut/message-keys": "error" },
  },
  {
    files: ["src/**/*.test.{ts,tsx}", "src/test/**"],
    languageOptions: { globals: globals.vitest },
  },
);
