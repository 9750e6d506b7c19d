// Facts about the platform the page runs on, read once at page load.

export type Platform = "windows" | "macos";
export type ShortcutModifier = "ctrl" | "meta";

/** How paths are written on the machine: the Linux build writes POSIX paths. */
export type PathStyle = "windows" | "posix";

/** Windows, and Linux standing in for it; every other system counts as macOS. */
export function detectPlatform(userAgent: string): Platform {
  return /\b(windows|linux)\b/i.test(userAgent) ? "windows" : "macos";
}

export function detectPathStyle(userAgent: string): PathStyle {
  return /\bwindows\b/i.test(userAgent) ? "windows" : "posix";
}

export function shortcutModifierOf(platform: Platform): ShortcutModifier {
  return platform === "windows" ? "ctrl" : "meta";
}

/**
 * Where the installed companion program lives under a home folder: always the default data folder,
 * since the front end cannot see `YUT_HOME`. Given "~" it is the displayed form.
 */
export function cliProgramPath(style: PathStyle, home: string): string {
  return style === "windows"
    ? `${home.replace(/[\\/]+$/, "")}\\.yut\\app\\yut.exe`
    : `${home.replace(/\/+$/, "")}/.yut/app/yut`;
}

/** Local storage, or nothing when the web view refuses access to it. */
export function pageStorage(): Storage | undefined {
  try {
    return window.localStorage ?? undefined;
  } catch {
    return undefined;
  }
}
