// The popover page's tie to its window's showings, made once at start.
import type { PageLanguage } from "../messages/language";
import type { Bridge } from "../platform/bridge";
import type { App } from "../state/app";
import { onShown, showingsFailed } from "./showing";

/** Every showing refreshes when due, or reloads the page after a language change elsewhere. */
export function followShowings(
  bridge: Pick<Bridge, "onPopoverShown">,
  app: App,
  language: Pick<PageLanguage, "changed">,
  reload: () => void,
): () => void {
  return bridge.onPopoverShown(
    (refresh) =>
      onShown(refresh, {
        refreshAfterChange: () => app.actions.refreshAfterChange(),
        overviewStatus: () => app.store.getSnapshot().overview.status,
        localeChanged: () => language.changed(),
        reload,
      }),
    showingsFailed,
  );
}
