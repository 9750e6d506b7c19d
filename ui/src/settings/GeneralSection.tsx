import { useState } from "react";
import { ListBox, ListRow, Section, Select } from "../kit/index";
import type { LanguagePreference } from "../messages/language";
import { lookupMessage } from "../messages/lookup";
import { choiceText, LANGUAGE_CHOICES, THEME_CHOICES } from "./sections";
import { usePageLanguage } from "../state/page";
import type { ThemeChoice, ThemeSetting } from "./sections";

const languageOptions = LANGUAGE_CHOICES.map((choice) => ({
  value: choice.value,
  label: choiceText(choice),
}));
const themeOptions = THEME_CHOICES.map((choice) => ({
  value: choice.value,
  label: choiceText(choice),
}));

export function GeneralSection({ theme: themeSetting }: { theme: ThemeSetting }) {
  const pageLanguage = usePageLanguage();
  // The language shows the choice stored when the page opened: a new one reloads the page.
  const [language] = useState(pageLanguage.storedPreference);
  const [theme, setTheme] = useState(themeSetting.preference);
  return (
    <>
      <Section title={lookupMessage("settings.group.appearance")} className="settings__section">
        <ListBox>
          <ListRow
            title={lookupMessage("settings.language")}
            actions={
              <Select
                aria-label={lookupMessage("settings.language")}
                options={languageOptions}
                value={language}
                onChange={(event) =>
                  pageLanguage.setPreference(event.target.value as LanguagePreference)
                }
              />
            }
          />
          <ListRow
            title={lookupMessage("settings.theme")}
            actions={
              <Select
                aria-label={lookupMessage("settings.theme")}
                options={themeOptions}
                value={theme}
                onChange={(event) => {
                  const choice = event.target.value as ThemeChoice;
                  setTheme(choice);
                  themeSetting.set(choice);
                }}
              />
            }
          />
        </ListBox>
      </Section>
      <Section title={lookupMessage("settings.group.open")} className="settings__section">
        <ListBox>
          <ListRow
            title={lookupMessage("settings.terminal")}
            detail={lookupMessage("settings.terminal.detail")}
            actions={
              <span className="settings__value">{lookupMessage("settings.terminal.value")}</span>
            }
          />
        </ListBox>
      </Section>
    </>
  );
}
