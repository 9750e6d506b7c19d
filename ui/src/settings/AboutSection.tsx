import { useState } from "react";
import { Banner, IconButton, ListBox, ListRow, RowActions, Section } from "../kit/index";
import { logError } from "../messages/logger";
import { lookupMessage } from "../messages/lookup";
import type { AppState } from "../state/appState";
import { useAppSelector } from "../state/bindings";
import { failureMessage } from "../state/update";
import { appVersion } from "../platform/version";
import { useBridge } from "../state/page";
import { UpdateRow } from "./UpdateRow";

const cliVersionOf = (state: AppState) =>
  state.overview.status === "ready" ? state.overview.overview.version : "—";

export function AboutSection() {
  const bridge = useBridge();
  const cliVersion = useAppSelector(cliVersionOf);
  const [revealError, setRevealError] = useState<string | null>(null);
  const reveal = async () => {
    setRevealError(null);
    try {
      await bridge.reveal(await bridge.programPath());
    } catch (error) {
      logError("settings: could not reveal the yut helper", error);
      setRevealError(failureMessage(error));
    }
  };
  return (
    <>
      <UpdateRow />
      <Section title={lookupMessage("settings.group.versions")} className="settings__section">
        <ListBox>
          <ListRow
            title={lookupMessage("settings.about.appLabel")}
            actions={<span className="settings__value mono selectable">{appVersion}</span>}
          />
          <ListRow
            title={lookupMessage("settings.about.cliLabel")}
            detail={bridge.programPathShown}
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
