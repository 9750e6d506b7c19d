// Reading an argument vector: words, "--name=value" options and bare "--flag" switches, checked
// against what one command accepts. Anything else is a usage error.
import type { Context } from "./context";
import type { MessageKey } from "./messages";
import { CliFailure } from "./output";

type UsageKey = Extract<MessageKey, `usage.${string}`>;

export interface Option {
  name: string;
  value: string;
}

export interface Parsed {
  words: string[];
  /** Options with a value, in the order given (the order matters to `delete-sessions`). */
  options: Option[];
  flags: Set<string>;
}

export interface Grammar {
  /** How a person calls the command, for the usage message. */
  usage: string;
  words: number | [min: number, max: number];
  values?: readonly string[];
  flags?: readonly string[];
}

export function usageError(
  ctx: Context,
  key: UsageKey,
  values: Record<string, string>,
  usage: string,
): CliFailure {
  return new CliFailure("YUT_USAGE", ctx.t(key, values), ctx.t("usage.line", { usage }));
}

export function parseArgs(ctx: Context, args: readonly string[], grammar: Grammar): Parsed {
  const parsed: Parsed = { words: [], options: [], flags: new Set() };
  const values = grammar.values ?? [];
  // "--json" asks for envelopes, which every command prints anyway.
  const flags = [...(grammar.flags ?? []), "json"];
  for (const arg of args) {
    if (!arg.startsWith("--")) {
      parsed.words.push(arg);
      continue;
    }
    const equals = arg.indexOf("=");
    const name = equals < 0 ? arg.slice(2) : arg.slice(2, equals);
    if (equals >= 0 && values.includes(name)) {
      parsed.options.push({ name, value: arg.slice(equals + 1) });
    } else if (equals < 0 && flags.includes(name)) {
      parsed.flags.add(name);
    } else if (equals < 0 && values.includes(name)) {
      throw usageError(ctx, "usage.needsValue", { name }, grammar.usage);
    } else {
      throw usageError(ctx, "usage.unexpected", { arg }, grammar.usage);
    }
  }
  const [min, max] =
    typeof grammar.words === "number" ? [grammar.words, grammar.words] : grammar.words;
  if (parsed.words.length < min) throw usageError(ctx, "usage.missing", {}, grammar.usage);
  if (parsed.words.length > max) {
    throw usageError(ctx, "usage.unexpected", { arg: parsed.words[max]! }, grammar.usage);
  }
  return parsed;
}

/** The last value of an option, or undefined. */
export function optionValue(parsed: Parsed, name: string): string | undefined {
  let value: string | undefined;
  for (const option of parsed.options) if (option.name === name) value = option.value;
  return value;
}

export function optionValues(parsed: Parsed, name: string): string[] {
  return parsed.options.filter((option) => option.name === name).map((option) => option.value);
}
