// Outside addresses the views open in the default browser (every one https). The console's is the
// shell's build setting, which the bridge holds.

/**
 * The model gateway's web console as the build's default sets it (the shell's build setting
 * YUT_CONSOLE_URL; keep the two equal): for a page outside the shell, which has none of its own.
 */
export const DEFAULT_CONSOLE_URL = "https://console.yut.invalid";

export type ConsolePage = "wallet" | "usage" | "keys";

/** A page of the console: "/wallet", "/usage" or "/keys" under it; none: the console itself. */
export function consolePage(address: string, page?: ConsolePage): string {
  const base = address.replace(/\/+$/, "");
  return page === undefined ? base : `${base}/${page}`;
}

export const NODE_DOWNLOAD_URL = "https://nodejs.org/en/download";
