// The formats of amounts, times, paths, durations, rates and long values.
import type { MessageRef } from "../messages/lookup";

// Amounts are written out here rather than by Intl.NumberFormat: the web engine's first Intl
// format reads the locale data of every language it ships, about 4.5 MiB kept resident for the
// page's life, for two fixed US-dollar formats.

/** US dollars with two decimals: $1,234.50. */
export function formatMoney(amount: number): string {
  return dollars(amount, 2);
}

/** US dollars rounded down to a whole number: $12 for 12.99. */
export function formatWholeMoney(amount: number): string {
  return dollars(Math.floor(amount), 0);
}

/**
 * The amount as en-US currency text with `decimals` decimals, as Intl writes it: the shortest
 * decimal that reads back as the number, rounded half away from zero, thousands grouped, a minus
 * before the dollar sign for every negative amount (one that rounds to zero too).
 */
function dollars(amount: number, decimals: number): string {
  const sign = amount < 0 || Object.is(amount, -0) ? "-" : "";
  if (Number.isNaN(amount)) return "$NaN";
  if (!Number.isFinite(amount)) return `${sign}$∞`;
  const [mantissa = "0", exponent = "0"] = Math.abs(amount).toExponential().split("e");
  const digits = mantissa.replace(".", "");
  // The amount is digits × 10^shift; scaled by 10^decimals and rounded it is an integer.
  const shift = Number(exponent) - (digits.length - 1) + decimals;
  let scaled: bigint;
  if (shift >= 0) {
    scaled = BigInt(digits) * 10n ** BigInt(shift);
  } else {
    const divisor = 10n ** BigInt(-shift);
    const remainder = BigInt(digits) % divisor;
    scaled = BigInt(digits) / divisor + (2n * remainder >= divisor ? 1n : 0n);
  }
  const text = scaled.toString().padStart(decimals + 1, "0");
  const whole = text.slice(0, text.length - decimals).replace(/\B(?=(\d{3})+$)/g, ",");
  return `${sign}$${whole}${decimals > 0 ? `.${text.slice(text.length - decimals)}` : ""}`;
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
