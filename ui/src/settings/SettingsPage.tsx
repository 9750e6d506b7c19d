import { useEffect, useId } from "react";
import { Pane, PaneName } from "../kit/index";
import { logError } from "../messages/logger";
import { lookupMessage } from "../messages/lookup";
import { readyOverview, type AppState, type SettingsSection } from "../state/appState";
import { useActions, useAppSelector, useStoreState } from "../state/bindings";
import { AboutSection } from "./AboutSection";
import { AccountSection } from "./AccountSection";
import { GeneralSection } from "./GeneralSection";
import { RoutesSection } from "./RoutesSection";
import { sectionLabel, type ThemeSetting } from "./sections";
import { useBridge } from "../state/page";
import {
  leftSettings,
  remainingSteps,
  runSignOut,
  signOutPlan,
  stepsOf,
  type SignOutStep,
  type SignOutStore,
} from "./signOut";
import { SignOutDialog } from "./SignOutDialog";
import { signOutDialog, type DialogRun } from "./signOutDialog";

const readyOf = (state: AppState) => readyOverview(state);

/** The open settings section, and the sign-out dialog while one runs. */
export function SettingsPage({
  section,
  theme,
  signOutRun: store,
}: {
  section: SettingsSection;
  /** The theme lives with the window's shell, which applies it to both windows. */
  theme: ThemeSetting;
  /** The window's sign-out machine, which outlives the page. */
  signOutRun: SignOutStore;
}) {
  const actions = useActions();
  const bridge = useBridge();
  const overview = useAppSelector(readyOf);
  const signOut = useStoreState(store);
  useEffect(
    () => () => {
      const event = leftSettings(store.getSnapshot());
      if (event !== null) store.dispatch(event);
    },
    [store],
  );
  const headingId = useId();
  const plan = signOutPlan(overview);

  const run = (steps: SignOutStep[]) => {
    store.dispatch({ type: "start", steps });
    void runSignOut(steps, {
      disconnect: (agent, options) => actions.disconnect(agent, options),
      logout: () => actions.logout(),
      send: (event) => store.dispatch(event),
      logError,
      note: (message) => console.info(message),
    });
  };

  const onRun = (choice: DialogRun) => {
    if (choice === "quit") {
      bridge.quit().catch((error: unknown) => logError("settings: could not quit", error));
    } else if (choice === "retry") {
      run(remainingSteps(store.getSnapshot()));
    } else if (overview !== undefined) {
      // Built from the overview as it is now, not as it was when the dialog opened.
      run(stepsOf(signOutPlan(overview), choice));
    }
  };

  const view = signOutDialog(signOut, plan, lookupMessage("signout.separator"));
  let content;
  switch (section) {
    case "general":
      content = <GeneralSection theme={theme} />;
      break;
    case "routes":
      content = <RoutesSection />;
      break;
    case "account":
      content = (
        <AccountSection plan={plan} onOpen={(kind) => store.dispatch({ type: "open", kind })} />
      );
      break;
    case "about":
      content = <AboutSection />;
      break;
  }
  return (
    <Pane
      className="settings"
      labelledBy={headingId}
      header={<PaneName id={headingId}>{lookupMessage(sectionLabel(section))}</PaneName>}
      after={
        view !== null ? (
          <SignOutDialog
            view={view}
            onRun={onRun}
            onCancel={() => store.dispatch({ type: "close" })}
          />
        ) : null
      }
    >
      {content}
    </Pane>
  );
}
