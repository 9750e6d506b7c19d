import { lazy, Suspense, type ReactNode } from "react";
import type { Overview } from "../client/records";
import { ErrorBanner } from "../kit/Banner";
import { EmptyState } from "../kit/EmptyState";
import { Spinner } from "../kit/Spinner";
import { Titlebar } from "../kit/Titlebar";
import { lookupMessage } from "../messages/lookup";
import { failureText } from "../presentation/errors";
import type { ThemeSetting } from "../settings/index";
import type { SignOutStore } from "../settings/signOut";
import { accountBanner, pageAgent, type AppState, type SettingsSection } from "../state/appState";
import { useActions, useAppSelector } from "../state/bindings";
import { useBridge, useUpdates } from "../state/page";
import { useUpdateAvailable } from "../state/useUpdate";
import { AgentPlace, useInstallLogs, type InstallLogsStore } from "../agent/AgentPlace";
import { AccountBanner } from "./AccountBanner";
import { AgentRail } from "./AgentRail";
import { RailFrame } from "./RailFrame";
import { setTheme, themePreference } from "./theme";
import { ToastStack } from "./ToastStack";
import { useRailLayout } from "./useRailLayout";
import { useShortcuts } from "./useShortcuts";
import { ViewBoundary } from "./ViewBoundary";

// The settings are not on the first screen: they load when first opened.
const settingsModule = () => import("../settings/index");
const SettingsPage = lazy(() => settingsModule().then((m) => ({ default: m.SettingsPage })));
const SettingsRail = lazy(() => settingsModule().then((m) => ({ default: m.SettingsRail })));
const theme: ThemeSetting = { preference: themePreference, set: (choice) => setTheme(choice) };

const overviewOf = (state: AppState) => state.overview;
const viewOf = (state: AppState) => state.view;
const settingsOf = (state: AppState) => state.settings;
const pageAgentId = (state: AppState) => pageAgent(state)?.id;

function LoadingScreen() {
  return (
    <>
      <Titlebar />
      <div className="screen screen--centered">
        <div className="screen__waiting">
          <Spinner size="large" label={null} />
          <p role="status">{lookupMessage("overview.loading")}</p>
        </div>
      </div>
    </>
  );
}

function FailedScreen({ error, onRetry }: { error: unknown; onRetry: () => void }) {
  return (
    <>
      <Titlebar />
      <div className="screen">
        <ErrorBanner failure={failureText(error)} onRetry={onRetry} />
      </div>
    </>
  );
}

function EmptyAgentScreen() {
  return (
    <div className="screen screen--centered">
      <EmptyState
        title={lookupMessage("main.empty.title")}
        body={lookupMessage("main.empty.body")}
      />
    </div>
  );
}

// Pages off the first screen load on demand.
const DoctorPage = lazy(() =>
  import("../doctor/DoctorPage").then((m) => ({ default: m.DoctorPage })),
);
const ModelsPage = lazy(() =>
  import("../models/ModelsPage").then((m) => ({ default: m.ModelsPage })),
);
const UsagePage = lazy(() => import("../usage/UsagePage").then((m) => ({ default: m.UsagePage })));
const LoginPage = lazy(() => import("../login/LoginPage").then((m) => ({ default: m.LoginPage })));

/**
 * The main view by the state's view. The pages land one by one; a page not yet built leaves its
 * place empty.
 */
function MainView({ logs }: { logs: InstallLogsStore }) {
  const view = useAppSelector(viewOf);
  const agentId = useAppSelector(pageAgentId);
  let page: ReactNode = null;
  if (view === "agent") {
    page = agentId !== undefined ? <AgentPlace logs={logs} /> : <EmptyAgentScreen />;
  }
  if (view === "doctor") page = <DoctorPage />;
  if (view === "models") page = <ModelsPage />;
  if (view === "usage") page = <UsagePage />;
  if (view === "login") page = <LoginPage />;
  return (
    <div className="main__view">
      <ViewBoundary area={view} resetKey={view === "agent" ? `agent:${agentId}` : view}>
        <Suspense fallback={null}>{page}</Suspense>
      </ViewBoundary>
    </div>
  );
}

function ReadyLayout({
  overview,
  collapsed,
  toggle,
  logs,
}: {
  overview: Overview;
  collapsed: boolean;
  toggle: () => void;
  logs: InstallLogsStore;
}) {
  const updateAvailable = useUpdateAvailable(useUpdates());
  const banner = accountBanner(overview);
  return (
    <div className="main">
      <AgentRail
        overview={overview}
        collapsed={collapsed}
        onToggle={toggle}
        updateAvailable={updateAvailable}
      />
      <div className="main__content">
        {banner ? (
          <div className="main__banner" data-yut-drag-region="deep">
            <AccountBanner banner={banner} />
          </div>
        ) : null}
        <MainView logs={logs} />
      </div>
    </div>
  );
}

/**
 * The settings rail and the open section. They stand whatever the overview's state: the sections
 * that need it show its loading or failure themselves, so the language, the update check and the
 * versions stay in reach while the companion program fails.
 */
function SettingsLayout({
  section,
  collapsed,
  toggle,
  signOutRun,
}: {
  section: SettingsSection;
  collapsed: boolean;
  toggle: () => void;
  signOutRun: SignOutStore;
}) {
  const updateAvailable = useUpdateAvailable(useUpdates());
  return (
    <div className="main">
      <Suspense
        fallback={
          <RailFrame
            label={lookupMessage("settings.title")}
            className="rail--settings"
            collapsed={collapsed}
            onToggle={toggle}
          />
        }
      >
        <SettingsRail
          frame={RailFrame}
          section={section}
          collapsed={collapsed}
          onToggle={toggle}
          updateAvailable={updateAvailable}
        />
      </Suspense>
      <div className="main__content">
        <div className="main__view">
          <ViewBoundary area="settings" resetKey={section}>
            <Suspense fallback={null}>
              <SettingsPage section={section} theme={theme} signOutRun={signOutRun} />
            </Suspense>
          </ViewBoundary>
        </div>
      </div>
    </div>
  );
}

/**
 * The main window's root view: the settings while they are open, else loading, failed or ready;
 * the toasts always beside. The sign-out machine is the window's, made once at start.
 */
export function MainApp({ signOutRun }: { signOutRun: SignOutStore }) {
  const overview = useAppSelector(overviewOf);
  const settings = useAppSelector(settingsOf);
  const actions = useActions();
  const { shortcutModifier } = useBridge();
  // The rail layout and the shortcuts live as long as the main window's view, across reloads.
  const { collapsed, toggle } = useRailLayout();
  const logs = useInstallLogs();
  useShortcuts({
    modifier: shortcutModifier,
    settingsOpen: settings !== null,
    toggleRail: toggle,
    closeSettings: actions.closeSettings,
  });
  let screen: ReactNode;
  if (settings !== null) {
    screen = (
      <SettingsLayout
        section={settings}
        collapsed={collapsed}
        toggle={toggle}
        signOutRun={signOutRun}
      />
    );
  } else if (overview.status === "loading") screen = <LoadingScreen />;
  else if (overview.status === "failed") {
    screen = <FailedScreen error={overview.error} onRetry={() => void actions.refresh()} />;
  } else
    screen = (
      <ReadyLayout overview={overview.overview} collapsed={collapsed} toggle={toggle} logs={logs} />
    );
  return (
    <>
      {screen}
      <ToastStack />
    </>
  );
}
