// The interface language: fixed when the page loads, changed only by reloading the page.
import { pageStorage } from "../platform/facts";

export type Language = "zh" | "en";
export type LanguagePreference = Language | "system";

export const LANGUAGE_KEY = "yut.language";

/** The stored preference: "zh" or "en"; anything else, or nothing, follows the system. */
export function readPreference(stored: string | null | undefined): LanguagePreference {
  return stored === "zh" || stored === "en" ? stored : "system";
}

/** Chinese for "zh" alone or followed by "-", "_", "." or "@" (any case); English otherwise. */
export function languageOfTag(tag: string | null | undefined): Language {
  return tag !== null && tag !== undefined && /^zh(?:$|[-_.@])/i.test(tag.trim()) ? "zh" : "en";
}

export function chooseLanguage(
  stored: string | null | undefined,
  tag: string | null | undefined,
): Language {
  const preference = readPreference(stored);
  return preference === "system" ? languageOfTag(tag) : preference;
}

/** The preference stored now (by this window or another); "system" when none can be read. */
export function storedPreference(): LanguagePreference {
  try {
    return readPreference(pageStorage()?.getItem(LANGUAGE_KEY));
  } catch {
    return "system";
  }
}

function currentLanguage(): Language {
  return chooseLanguage(
    storedPreference(),
    typeof navigator === "undefined" ? undefined : navigator.language,
  );
}

export const uiLanguage: Language = currentLanguage();

/** True when the stored preference now gives another language (another window changed it). */
export function languageChanged(): boolean {
  return currentLanguage() !== uiLanguage;
}

/** Stores the choice ("system" forgets it) and reloads the page in the new language. */
export function setLanguagePreference(
  value: LanguagePreference,
  reload: () => void = () => window.location.reload(),
): void {
  const storage = pageStorage();
  try {
    if (value === "system") storage?.removeItem(LANGUAGE_KEY);
    else storage?.setItem(LANGUAGE_KEY, value);
  } catch {
    // A storage that refuses writes leaves the choice unsaved; the reload still happens.
  }
  reload();
}
