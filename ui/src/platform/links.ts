// Outside addresses the views open in the default browser (every one https).

/** The model gateway's web console. */
export const CONSOLE_URL = "https://console.yut.invalid";

export type ConsolePage = "wallet" | "usage" | "keys";

/** A page of the console: "/wallet", "/usage" or "/keys" under it; none: the console itself. */
export function consoleUrl(page?: ConsolePage): string {
  return page === undefined ? CONSOLE_URL : `${CONSOLE_URL}/${page}`;
}

export const NODE_DOWNLOAD_URL = "https://nodejs.org/en/download";
