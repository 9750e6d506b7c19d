import { lazy, Suspense, type ReactNode } from "react";
import type { Overview } from "../client/records";
import { ErrorBanner } from "../kit/Banner";
import { EmptyState } from "../kit/EmptyState";
import { Spinner } from "../kit/Spinner";
import { Titlebar } from "../kit/Titlebar";
import { lookupMessage } from "../messages/lookup";
import { failureText } from "../presentation/errors";
import type { ThemeSetting } from "../settings/index";
import { accountBanner, pageAgent, type AppState } from "../state/appState";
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
  const settings = useAppSelector(settingsOf);
  const updateAvailable = useUpdateAvailable(useUpdates());
  const banner = settings === null ? accountBanner(overview) : undefined;
  return (
    <div className="main">
      {settings === null ? (
        <AgentRail
          overview={overview}
          collapsed={collapsed}
          onToggle={toggle}
          updateAvailable={updateAvailable}
        />
      ) : (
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
            section={settings}
            collapsed={collapsed}
            onToggle={toggle}
            updateAvailable={updateAvailable}
          />
        </Suspense>
      )}
      <div className="main__content">
        {banner ? (
          <div className="main__banner" data-yut-drag-region="deep">
            <AccountBanner banner={banner} />
          </div>
        ) : null}
        {settings === null ? (
          <MainView logs={logs} />
        ) : (
          <div className="main__view">
            <ViewBoundary area="settings" resetKey={settings}>
              <Suspense fallback={null}>
                <SettingsPage section={settings} theme={theme} />
              </Suspense>
            </ViewBoundary>
          </div>
        )}
      </div>
    </div>
  );
}

/** The main window's root view: loading, failed or ready, with the toasts always beside. */
export function MainApp() {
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
  if (overview.status === "loading") screen = <LoadingScreen />;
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
