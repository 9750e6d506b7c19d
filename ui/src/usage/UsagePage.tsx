import {
  Banner,
  ExternalLink,
  IconLink,
  Pane,
  PaneActions,
  PaneName,
  PaneVersions,
  SignInPrompt,
} from "../kit";
import { readyOverview, type AppState } from "../state/appState";
import { useActions, useAppSelector } from "../state/bindings";
import { useBridge } from "../state/page";
import { usageView } from "./usageView";

const TITLE_ID = "usage-title";
const accountOf = (state: AppState) => readyOverview(state)?.account ?? null;

/** The main view "usage": the account's balance and the current key's spend. */
export function UsagePage() {
  const actions = useActions();
  const { consoleUrl } = useBridge();
  const view = usageView(useAppSelector(accountOf));
  return (
    <Pane
      className="usage"
      labelledBy={TITLE_ID}
      header={
        <>
          <PaneName id={TITLE_ID}>{view.pageTitle}</PaneName>
          <PaneVersions />
          {view.kind === "signed-in" ? (
            <PaneActions>
              <ExternalLink address={consoleUrl("wallet")} variant="primary" icon="card">
                {view.topUp}
              </ExternalLink>
            </PaneActions>
          ) : null}
        </>
      }
    >
      {view.kind === "signed-out" ? (
        <SignInPrompt
          title={view.title}
          body={view.body}
          action={view.action}
          onSignIn={() => actions.show("login")}
        />
      ) : (
        <>
          <div className="usage__tiles">
            <div className="usage__tile">
              <p className="usage__label">{view.balanceLabel}</p>
              <p className="usage__value selectable">{view.balance}</p>
              {view.keySpend === null ? null : <p className="usage__spend">{view.keySpend}</p>}
            </div>
          </div>
          <Banner
            body={view.details}
            action={
              <IconLink address={consoleUrl("usage")} icon="external" label={view.consoleLabel} />
            }
          />
        </>
      )}
    </Pane>
  );
}
