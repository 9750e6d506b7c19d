// The formats of amounts, times, paths, durations, rates and long values.
import type { MessageRef } from "../messages/lookup";

const MONEY = new Intl.NumberFormat("en-US", {
  style: "currency",
  currency: "USD",
  minimumFractionDigits: 2,
  maximumFractionDigits: 2,
});
const WHOLE_MONEY = new Intl.NumberFormat("en-US", {
  style: "currency",
  currency: "USD",
  minimumFractionDigits: 0,
  maximumFractionDigits: 0,
});

/** US dollars with two decimals: $1,234.50. */
export function formatMoney(amount: number): string {
  return MONEY.format(amount);
}

/** US dollars rounded down to a whole number: $12 for 12.99. */
export function formatWholeMoney(amount: number): string {
  return WHOLE_MONEY.format(Math.floor(amount));
}

const MINUTE = 60_000;
const HOUR = 3_600_000;
const DAY = 86_400_000;

/** How long ago `then` was, both in milliseconds since the epoch. */
export function relativeTime(then: number, now: number): MessageRef {
  const elapsed = now - then;
  if (elapsed < MINUTE) return { key: "time.justNow" };
  if (elapsed < HOUR)
    return { key: "time.minutes", params: { count: Math.floor(elapsed / MINUTE) } };
  if (elapsed < DAY) return { key: "time.hours", params: { count: Math.floor(elapsed / HOUR) } };
  if (elapsed < 2 * DAY) return { key: "time.yesterday" };
  return { key: "time.days", params: { count: Math.floor(elapsed / DAY) } };
}

/** A folder's or file's name: the last non-empty segment, or the whole path when there is none. */
export function lastSegment(path: string): string {
  const segments = path.split(/[\\/]/).filter((segment) => segment !== "");
  return segments[segments.length - 1] ?? path;
}

/** The text after the last separator (empty when the path ends with one). */
export function fileName(path: string): string {
  return path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
}

/** The user's home folder as "~". */
export function displayPath(path: string): string {
  return path
    .replace(/^\/(?:Users|home)\/[^/]+(?=\/|$)/, "~")
    .replace(/^[A-Za-z]:\\Users\\[^\\]+(?=\\|$)/, "~");
}

/** 999 ms, then seconds with one decimal: 1.5 s. */
export function formatDuration(milliseconds: number): string {
  const rounded = Math.round(milliseconds);
  return rounded < 1_000 ? `${rounded} ms` : `${(rounded / 1_000).toFixed(1)} s`;
}

/** 7.5 tok/s below ten, 42 tok/s above. */
export function formatRate(tokensPerSecond: number): string {
  const shown =
    tokensPerSecond < 10 ? tokensPerSecond.toFixed(1) : String(Math.round(tokensPerSecond));
  return `${shown} tok/s`;
}

export const VALUE_LIMIT = 64;

/** The text, or its first limit - 1 characters and "…" when it is longer than the limit. */
export function cutValue(text: string, limit = VALUE_LIMIT): string {
  const characters = Array.from(text);
  return characters.length <= limit ? text : `${characters.slice(0, limit - 1).join("")}…`;
}
