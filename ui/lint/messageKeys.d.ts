import type { Rule } from "eslint";

export const messageKeysRule: Rule.RuleModule;
