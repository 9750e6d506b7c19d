import { Button, Explained, IconButton, ListBox, ListRow, Section, Spinner } from "../kit/index";
import { lookupMessage, lookupRef } from "../messages/lookup";
import type { AppState } from "../state/appState";
import { useActions, useAppSelector } from "../state/bindings";
import { cleanupBlocked, signInRow } from "./account";
import { OverviewFailed } from "./OverviewFailed";
import type { SignOutKind, SignOutPlan } from "./signOut";

const overviewOf = (state: AppState) => state.overview;

export function AccountSection({
  plan,
  onOpen,
}: {
  plan: SignOutPlan;
  onOpen: (kind: SignOutKind) => void;
}) {
  const actions = useActions();
  const overview = useAppSelector(overviewOf);
  if (overview.status === "loading") {
    return (
      <ListBox>
        <ListRow note={lookupMessage("overview.loading")} actions={<Spinner label={null} />} />
      </ListBox>
    );
  }
  if (overview.status === "failed") return <OverviewFailed error={overview.error} />;
  const account = overview.overview.account;
  const row = signInRow(account);
  const blocked = cleanupBlocked(account, plan);
  return (
    <>
      <Section title={lookupMessage("settings.group.signIn")} className="settings__section">
        <ListBox>
          {row.kind === "signed-out" ? (
            <ListRow
              title={lookupMessage("settings.account.signedOut")}
              detail={lookupMessage("settings.account.signedOut.detail")}
              actions={
                <Button variant="primary" onClick={() => actions.show("login")}>
                  {lookupMessage("action.signIn")}
                </Button>
              }
            />
          ) : (
            <ListRow
              title={row.title}
              detail={lookupRef(row.detail)}
              actions={
                row.canSignOut ? (
                  <IconButton
                    icon="log-out"
                    label={lookupMessage("settings.logout")}
                    onClick={() => onOpen("logout")}
                  />
                ) : null
              }
            />
          )}
        </ListBox>
      </Section>
      <Section title={lookupMessage("settings.group.cleanup")} className="settings__section">
        <ListBox>
          <ListRow
            title={lookupMessage("settings.cleanup")}
            detail={lookupMessage("settings.cleanup.detail")}
            actions={
              <Explained reason={blocked === null ? null : lookupMessage(blocked)}>
                <Button
                  variant="danger"
                  disabled={blocked !== null}
                  onClick={() => onOpen("cleanup")}
                >
                  {lookupMessage("settings.cleanup.action")}
                </Button>
              </Explained>
            }
          />
        </ListBox>
      </Section>
    </>
  );
}
