import { useState } from "react";
import { ListBox, ListRow, Section, Select } from "../kit/index";
import { lookupMessage } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import { usePageLanguage } from "../state/page";
import {
  choiceText,
  LANGUAGE_CHOICES,
  THEME_CHOICES,
  type Choice,
  type ThemeSetting,
} from "./sections";

/** A row with a choice among a few values; the choice takes effect at once. */
function ChoiceRow<T extends string>({
  label,
  choices,
  initial,
  onChoose,
}: {
  label: MessageKey;
  choices: readonly Choice<T>[];
  initial: T;
  onChoose: (choice: T) => void;
}) {
  const [value, setValue] = useState(initial);
  return (
    <ListRow
      title={lookupMessage(label)}
      actions={
        <Select
          aria-label={lookupMessage(label)}
          options={choices.map((choice) => ({ value: choice.value, label: choiceText(choice) }))}
          value={value}
          onChange={(event) => {
            const choice = choices.find((each) => each.value === event.target.value);
            if (choice === undefined) return;
            setValue(choice.value);
            onChoose(choice.value);
          }}
        />
      }
    />
  );
}

export function GeneralSection({ theme }: { theme: ThemeSetting }) {
  const language = usePageLanguage();
  return (
    <>
      <Section title={lookupMessage("settings.group.appearance")} className="settings__section">
        <ListBox>
          {/* Shows the choice stored when the page opened: a new one reloads the page. */}
          <ChoiceRow
            label="settings.language"
            choices={LANGUAGE_CHOICES}
            initial={language.storedPreference()}
            onChoose={(choice) => language.setPreference(choice)}
          />
          <ChoiceRow
            label="settings.theme"
            choices={THEME_CHOICES}
            initial={theme.preference()}
            onChoose={theme.set}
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
