// What runs first in either window: which window it is, the document's markers, the logger, the
// theme, the window's application and its events, then the window's root view.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { uiLanguage } from "../messages/language";
import { logError, setLogSink } from "../messages/logger";
import type { Bridge } from "../platform/bridge";
import { names } from "../platform/names";
import { createApp, type App } from "../state/app";
import { watchedFiles } from "../state/appState";
import { AppProvider } from "../state/bindings";
import { handleNavigation } from "../state/navigation";
import { followChanges, watchRegistration } from "../state/watch";
import { MainApp } from "./MainApp";
import { installScrollMarker } from "./scrollMarker";
import { watchTheme } from "./theme";

export interface Started {
  app: App;
  popover: boolean;
}

/** Runs once when the page loads. */
export function startPage(bridge: Bridge, doc: Document = document): Started {
  const popover = bridge.windowLabel === names.windows.popover;

  bridge.markPlatform();
  if (bridge.platform === "windows") installScrollMarker(doc);
  setLogSink((what, detail) => bridge.log(what, detail));
  watchTheme(doc);
  const register = watchRegistration((paths) => bridge.watchPaths(paths));

  const app = popover
    ? createApp(bridge.api)
    : createApp(bridge.api, {
        remembered: () => bridge.rememberedOverview(),
        onLoaded: (overview) => void register(watchedFiles(overview)),
      });
  const { actions } = app;

  if (popover) {
    if (doc.hasFocus()) void actions.refresh();
  } else {
    bridge.enableDragRegions((error) => logError("window: moving the window failed", error));
    void actions.refresh();
    followChanges(bridge.onChanged, actions);
    bridge.onNavigate((value) => void handleNavigation(actions, value));
  }

  const root = doc.getElementById("root");
  if (root === null) throw new Error("index.html has no #root");
  doc.documentElement.lang = uiLanguage;

  createRoot(root).render(
    <StrictMode>
      <AppProvider app={app}>{popover ? null : <MainApp />}</AppProvider>
    </StrictMode>,
  );
  return { app, popover };
}
