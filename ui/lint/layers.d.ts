import type { Rule } from "eslint";

export const LAYERS: Readonly<Record<string, readonly string[]>>;
export function layerOf(srcDir: string, file: string): string | null;
export function refusal(from: string, to: string | null): string | null;
export function layersRule(srcDir: string): Rule.RuleModule;
