// The colour theme: the stored preference, the theme applied to the root element, and keeping both
// windows in step with the system's scheme and with each other.
import { pageStorage } from "../platform/facts";

export type ThemePreference = "light" | "dark" | "system";
export type Theme = "light" | "dark";

export const THEME_KEY = "yut.theme";
const DARK_QUERY = "(prefers-color-scheme: dark)";

/** "light" and "dark" as stored; anything else, or nothing, follows the system. */
export function readThemePreference(stored: string | null | undefined): ThemePreference {
  return stored === "light" || stored === "dark" ? stored : "system";
}

export function themePreference(): ThemePreference {
  try {
    return readThemePreference(pageStorage()?.getItem(THEME_KEY));
  } catch {
    return "system";
  }
}

export function resolveTheme(preference: ThemePreference, systemDark: boolean): Theme {
  if (preference !== "system") return preference;
  return systemDark ? "dark" : "light";
}

function darkQuery(): MediaQueryList | undefined {
  try {
    return typeof window.matchMedia === "function" ? window.matchMedia(DARK_QUERY) : undefined;
  } catch {
    return undefined;
  }
}

/** Sets `data-theme` from the preference and, for "system", the system's scheme (light if unknown). */
export function applyTheme(doc: Document = document): void {
  const theme = resolveTheme(themePreference(), darkQuery()?.matches === true);
  doc.documentElement.setAttribute("data-theme", theme);
}

/** Stores the preference ("system" forgets it) and applies it. */
export function setTheme(preference: ThemePreference, doc: Document = document): void {
  try {
    const storage = pageStorage();
    if (preference === "system") storage?.removeItem(THEME_KEY);
    else storage?.setItem(THEME_KEY, preference);
  } catch {
    // Unsaved, the choice still applies to this page; the system's scheme is the fallback.
  }
  applyTheme(doc);
}

/**
 * Applies the theme now and again whenever the system's scheme changes or the preference changes
 * in the other window (a storage event for the key, or for the whole storage). Gives the function
 * that stops watching.
 */
export function watchTheme(doc: Document = document): () => void {
  applyTheme(doc);
  const apply = () => applyTheme(doc);
  const onStorage = (event: StorageEvent) => {
    if (event.key === null || event.key === THEME_KEY) apply();
  };
  const query = darkQuery();
  query?.addEventListener("change", apply);
  window.addEventListener("storage", onStorage);
  return () => {
    query?.removeEventListener("change", apply);
    window.removeEventListener("storage", onStorage);
  };
}
