import { useState } from "react";
import { Banner, IconButton, ListBox, ListRow, RowActions, Section } from "../kit";
import { logError } from "../messages/logger";
import { lookupMessage } from "../messages/lookup";
import type { AppState } from "../state/appState";
import { useAppSelector } from "../state/bindings";
import { failureText } from "../state/update";
import type { SettingsServices } from "./services";
import { UpdateRow } from "./UpdateRow";

const cliVersionOf = (state: AppState) =>
  state.overview.status === "ready" ? state.overview.overview.version : "—";

export function AboutSection({ services }: { services: SettingsServices }) {
  const cliVersion = useAppSelector(cliVersionOf);
  const [revealError, setRevealError] = useState<string | null>(null);
  const reveal = async () => {
    setRevealError(null);
    try {
      await services.reveal(await services.programPath());
    } catch (error) {
      logError("settings: could not reveal the yut helper", error);
      setRevealError(failureText(error));
    }
  };
  return (
    <>
      <UpdateRow services={services} />
      <Section title={lookupMessage("settings.group.versions")} className="settings__section">
        <ListBox>
          <ListRow
            title={lookupMessage("settings.about.appLabel")}
            actions={<span className="settings__value mono selectable">{services.appVersion}</span>}
          />
          <ListRow
            title={lookupMessage("settings.about.cliLabel")}
            detail={services.programPathShown}
            mono
            note={lookupMessage("settings.about.helper.note")}
            actions={
              <RowActions>
                <span className="settings__value mono selectable">{cliVersion}</span>
                <IconButton
                  icon="folder"
                  label={lookupMessage("settings.about.reveal")}
                  onClick={() => void reveal()}
                />
              </RowActions>
            }
          />
        </ListBox>
        {revealError !== null ? (
          <Banner
            tone="warning"
            title={lookupMessage("settings.about.revealFailed")}
            detail={revealError}
          />
        ) : null}
      </Section>
    </>
  );
}
