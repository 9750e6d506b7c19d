// The interface language: fixed when the page loads, changed only by reloading the page. The
// start-up code hands in the page's storage and the web view's language tag.
import type { Language } from "../client/runner";

export type { Language };
export type LanguagePreference = Language | "system";

export const LANGUAGE_KEY = "yut.language";

/** The page's local storage, or nothing when the web view refuses it. */
export type StorageSource = () => Storage | undefined;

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

/** The page's language and the preference behind it, as settings show and change it. */
export interface PageLanguage {
  /** The language the page was loaded in. */
  readonly language: Language;
  /** The preference stored now (by this window or another); "system" when none can be read. */
  storedPreference(): LanguagePreference;
  /** True when the stored preference now gives another language (another window changed it). */
  changed(): boolean;
  /** Stores the choice ("system" forgets it) and reloads the page in the new language. */
  setPreference(value: LanguagePreference, reload?: () => void): void;
}

export function pageLanguage(storage: StorageSource, tag: string | undefined): PageLanguage {
  function storedPreference(): LanguagePreference {
    try {
      return readPreference(storage()?.getItem(LANGUAGE_KEY));
    } catch {
      return "system";
    }
  }
  const current = (): Language => chooseLanguage(storedPreference(), tag);
  const language = current();

  return {
    language,
    storedPreference,
    changed: () => current() !== language,
    setPreference(value, reload = () => window.location.reload()) {
      const store = storage();
      try {
        if (value === "system") store?.removeItem(LANGUAGE_KEY);
        else store?.setItem(LANGUAGE_KEY, value);
      } catch {
        // A storage that refuses writes leaves the choice unsaved; the reload still happens.
      }
      reload();
    },
  };
}
