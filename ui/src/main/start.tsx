// What runs first in either window: the bridge to the shell and the page's language, which window
// it is, the document's markers, the logger, the theme, the window's application and its events,
// then the window's root view, handed the bridge, the language and the application, once the
// shipped faces its first screen draws with have loaded.
import { lazy, StrictMode, Suspense } from "react";
import { createRoot } from "react-dom/client";
import { pageLanguage, type PageLanguage } from "../messages/language";
import { logError, setLogSink } from "../messages/logger";
import { setPageLocale } from "../messages/lookup";
import { createBridge, type Bridge } from "../platform/bridge";
import { pageStorage } from "../platform/facts";
import { detachedIpc } from "../platform/ipc";
import { names } from "../client/names";
import { createApp, type App } from "../state/app";
import { readyOverview, watchedFiles } from "../state/appState";
import { chooseFolderHandOff } from "../agent/operations";
import { followShowings } from "../popover/follow";
import { createSignOutStore } from "../settings/signOut";
import { createUpdateController } from "../state/update";
import { followChanges, watchRegistration } from "../state/watch";
import { MainApp } from "./MainApp";
import { PageRoot } from "./PageRoot";
import { firstScreenFaces } from "./fonts";
import { linkOpener } from "./openLink";
import { installScrollMarker } from "./scrollMarker";
import { watchTheme } from "./theme";
import { ViewBoundary } from "./ViewBoundary";

// Only the popover's window parses the popover's view. The main window's root stays in the entry,
// so the main page's load takes in its first screen's code: the hidden popover's page loads once
// the main page's load has ended, in the same renderer, and a root loaded on demand would have its
// chunk parsed beside the popover's page, holding the main window's first screen back.
const PopoverApp = lazy(() =>
  import("../popover/PopoverApp").then((module) => ({ default: module.PopoverApp })),
);

export interface Started {
  app: App;
  popover: boolean;
}

/** The page's language and this window's bridge, made once when the page loads. */
export function bootPage(): Started {
  const language = pageLanguage(pageStorage, navigator.language);
  const bridge = createBridge({
    ipc: window.__YUT_IPC__ ?? detachedIpc(),
    userAgent: navigator.userAgent,
    language: () => language.language,
    storage: pageStorage,
  });
  return startPage(bridge, language);
}

/** Runs once when the page loads, with the window's bridge and the page's language. */
export function startPage(
  bridge: Bridge,
  language: PageLanguage,
  doc: Document = document,
): Started {
  setPageLocale({ language: language.language, platform: bridge.platform });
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
  const updates = createUpdateController(bridge.updater);

  if (popover) {
    followShowings(bridge, app, language, () => doc.defaultView?.location.reload());
    if (doc.hasFocus()) void actions.refresh();
  } else {
    bridge.enableDragRegions((error) => logError("window: moving the window failed", error));
    void actions.refresh();
    followChanges(bridge.onChanged, actions);
    const handOff = {
      actions,
      pickFolder: () => bridge.pickFolder(),
      agents: () => readyOverview(app.store.getSnapshot())?.agents ?? [],
    };
    bridge.onNavigate(
      (value) => void chooseFolderHandOff(handOff, value),
      (error) => logError("navigation: listening for the popover's requests failed", error),
    );
    // The main window alone checks for updates; the controller lives as long as the page.
    updates.start();
    bridge.onChanged(
      () => void updates.checkIfDue(),
      (error) => logError("update: listening for changes failed", error),
    );
    doc.defaultView?.addEventListener("focus", () => void updates.checkIfDue());
  }

  // A sign-out run outlives the settings that started it: the main window keeps one for its life.
  const signOutRun = createSignOutStore();

  const root = doc.getElementById("root");
  if (root === null) throw new Error("index.html has no #root");
  doc.documentElement.lang = language.language;

  const render = () =>
    createRoot(root).render(
      <StrictMode>
        <PageRoot
          page={{ bridge, language, updates }}
          app={app}
          openLink={linkOpener(bridge.openUrl)}
        >
          {popover ? (
            <ViewBoundary area="popover" className="popover">
              <Suspense fallback={null}>
                <PopoverApp />
              </Suspense>
            </ViewBoundary>
          ) : (
            <MainApp signOutRun={signOutRun} />
          )}
        </PageRoot>
      </StrictMode>,
    );
  const faces = firstScreenFaces(doc, popover);
  if (faces === undefined) render();
  else void faces.then(render);
  return { app, popover };
}
