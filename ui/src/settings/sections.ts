// The settings rail's rows and the General section's choices.
import type { LanguagePreference } from "../messages/language";
import { lookupMessage } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import { SETTINGS_SECTIONS, type SettingsSection } from "../state/appState";

export interface SectionRow {
  section: SettingsSection;
  label: MessageKey;
  icon: "gear" | "layers" | "user" | "info";
  current: boolean;
  /** The About row's dot while the update machine holds a release. */
  badge: MessageKey | null;
}

const LABEL: Record<SettingsSection, MessageKey> = {
  general: "settings.general",
  routes: "settings.routes",
  account: "settings.account",
  about: "settings.about",
};

const ICON: Record<SettingsSection, SectionRow["icon"]> = {
  general: "gear",
  routes: "layers",
  account: "user",
  about: "info",
};

export function sectionLabel(section: SettingsSection): MessageKey {
  return LABEL[section];
}

export function sectionRows(open: SettingsSection, updateAvailable: boolean): SectionRow[] {
  return SETTINGS_SECTIONS.map((section) => ({
    section,
    label: LABEL[section],
    icon: ICON[section],
    current: section === open,
    badge: section === "about" && updateAvailable ? "update.badge" : null,
  }));
}

export interface Choice<T extends string> {
  value: T;
  /** A message key, or a language's own name, which reads the same in every language. */
  label: MessageKey | { text: string };
}

export const LANGUAGE_CHOICES: readonly Choice<LanguagePreference>[] = [
  { value: "system", label: "settings.language.system" },
  { value: "zh", label: { text: "简体中文" } },
  { value: "en", label: { text: "English" } },
];

export type ThemeChoice = "system" | "light" | "dark";

/** The stored theme and the way to change it, which applies it at once. */
export interface ThemeSetting {
  preference(): ThemeChoice;
  set(choice: ThemeChoice): void;
}

export const THEME_CHOICES: readonly Choice<ThemeChoice>[] = [
  { value: "system", label: "settings.theme.system" },
  { value: "light", label: "settings.theme.light" },
  { value: "dark", label: "settings.theme.dark" },
];

export function choiceText<T extends string>(choice: Choice<T>): string {
  return typeof choice.label === "string" ? lookupMessage(choice.label) : choice.label.text;
}
