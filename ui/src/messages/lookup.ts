// From a message key to the text shown: the Windows variant when there is one, the language's
// table, then the placeholders.

import type { Platform } from "../platform/facts";
import type { Language } from "./language";
import { messageTables, windowsOverrides, type MessageKey } from "./tables";

export type { MessageKey };

export type MessageParams = Readonly<Record<string, string | number>>;

/**
 * A key built from a value the command line reports. A newer or older program may report a value
 * the tables do not know, so such a key may name no text: it then shows as itself.
 */
export type ReportedKey = string & { readonly reported: true };

/** A text handed to a view before it is looked up: a key and its parameters. */
export type MessageRef = { key: MessageKey | ReportedKey; params?: MessageParams };

const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;

/** Replaces every `{name}` that has a parameter; the others stay as written. */
export function fillPlaceholders(template: string, params?: MessageParams): string {
  if (params === undefined) return template;
  return template.replace(PLACEHOLDER, (whole, name: string) => {
    if (!Object.prototype.hasOwnProperty.call(params, name)) return whole;
    return String(params[name]);
  });
}

/** The plural form of a key: ".one" for exactly one, ".other" for every other count. */
export function pluralKey<B extends string>(base: B, count: number): `${B}.one` | `${B}.other` {
  return `${base}.${count === 1 ? "one" : "other"}`;
}

export function hasMessage(key: string): key is MessageKey {
  return Object.prototype.hasOwnProperty.call(messageTables.en, key);
}

/**
 * A key built from the front end's own constants, checked against the tables: a built key that
 * names no text is a fault. Keys built from reported values go through `reportedKey` instead.
 */
export function messageKey(text: string): MessageKey {
  if (!hasMessage(text)) throw new Error(`no message "${text}"`);
  return text;
}

/** A key built from a reported value: looked up like any other, shown as itself when unknown. */
export function reportedKey(text: string): ReportedKey {
  return text as ReportedKey;
}

/**
 * The text of a key in a language and platform. A key missing from the table shows as itself:
 * some keys are built from values the command line reports.
 */
export function lookupIn(
  language: Language,
  platform: Platform,
  key: string,
  params?: MessageParams,
): string {
  const overrides: Readonly<Record<string, string>> = windowsOverrides[language];
  const table: Readonly<Record<string, string>> = messageTables[language];
  const template =
    (platform === "windows" && Object.prototype.hasOwnProperty.call(overrides, key)
      ? overrides[key]
      : Object.prototype.hasOwnProperty.call(table, key)
        ? table[key]
        : undefined) ?? key;
  return fillPlaceholders(template, params);
}

export interface PageLocale {
  language: Language;
  platform: Platform;
}

// English on Windows until the start-up code sets the page's own, which it does before any view
// renders; tests run with this default.
let pageLocale: PageLocale = { language: "en", platform: "windows" };

/** Set once by the start-up code: the language the page loaded in and the window's platform. */
export function setPageLocale(locale: PageLocale): void {
  pageLocale = { ...locale };
}

/** The text of a key in the page's language on the window's platform. */
export function lookupMessage(key: MessageKey | ReportedKey, params?: MessageParams): string {
  return lookupIn(pageLocale.language, pageLocale.platform, key, params);
}

export function lookupRef(ref: MessageRef): string {
  return lookupMessage(ref.key, ref.params);
}
