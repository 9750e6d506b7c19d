// What the settings pages need from the window beyond the application's state and actions: the
// stored preferences, the update controller, and a few facts and operations of the platform.
import type { Language, LanguagePreference } from "../messages/language";
import type { UpdateController } from "../state/update";

export type ThemeChoice = "system" | "light" | "dark";

export interface SettingsServices {
  updates: UpdateController;
  /** The interface language fixed at page load. */
  language: Language;
  languagePreference(): LanguagePreference;
  /** Stores the choice and reloads the page in it. */
  setLanguage(choice: LanguagePreference): void;
  themePreference(): ThemeChoice;
  /** Stores the choice and applies it at once. */
  setTheme(choice: ThemeChoice): void;
  appVersion: string;
  /** The release channel as shown ("Alpha"), or null. */
  channel: string | null;
  /** The companion program's path as shown (home as "~"). */
  programPathShown: string;
  /** Its real path, for revealing. */
  programPath(): Promise<string>;
  reveal(path: string): Promise<void>;
  quit(): Promise<unknown>;
}
