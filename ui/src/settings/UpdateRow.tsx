import { Banner, Button, ListBox, ListRow, Section, StateChip } from "../kit/index";
import { lookupMessage, lookupRef } from "../messages/lookup";
import { useUpdateState } from "../state/useUpdate";
import { appVersion } from "../platform/version";
import { buildChannel } from "../platform/config";
import { usePageLanguage, useUpdates } from "../state/page";
import { updateSection } from "./updateSection";

/** The update section of About: the version, the update's status and the one button for it. */
export function UpdateRow() {
  const updates = useUpdates();
  const row = updateSection(useUpdateState(updates), usePageLanguage().language);
  const run = () => {
    if (row.action === "check") void updates.check(true);
    else if (row.action === "install") void updates.install();
    else if (row.action === "relaunch") void updates.relaunch();
  };
  return (
    <Section title={lookupMessage("update.title")} className="settings__section">
      <ListBox>
        <ListRow
          className="update-row"
          title={
            <>
              <span className="mono">{appVersion}</span>
              {buildChannel !== null ? (
                <StateChip tone="hollow">
                  {lookupMessage("update.channel", { channel: buildChannel })}
                </StateChip>
              ) : null}
            </>
          }
          detail={<span aria-live="polite">{lookupRef(row.status)}</span>}
          actions={
            <Button
              variant={row.primary ? "primary" : "default"}
              busy={row.busy}
              {...(row.icon !== null && !row.busy ? { icon: row.icon } : {})}
              disabled={row.action === null}
              onClick={row.action === null ? undefined : run}
            >
              {lookupRef(row.button)}
            </Button>
          }
          below={
            row.percent !== null ? (
              <progress
                className="update-row__progress"
                max={100}
                value={row.percent}
                aria-label={lookupRef(row.button)}
              />
            ) : undefined
          }
        />
        {row.notes !== null ? (
          <ListRow
            title={lookupMessage("update.notes")}
            below={<p className="update-row__notes selectable">{row.notes}</p>}
          />
        ) : null}
      </ListBox>
      {row.error !== null ? (
        <Banner tone="warning" title={lookupMessage(row.status.key)} detail={row.error} />
      ) : null}
    </Section>
  );
}
