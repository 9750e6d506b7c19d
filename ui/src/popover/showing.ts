// What a showing of the popover asks for beyond resetting the view.
import { logError } from "../messages/logger";
import type { OverviewState } from "../state/appState";

export type ShownDecision = "reload" | "refresh" | "nothing";

export interface Showing {
  /** The showing carried true: the shell lets the popover refresh at most every few seconds. */
  refresh: boolean;
  /** The main window changed the interface language since this page loaded. */
  localeChanged: boolean;
  overview: OverviewState["status"];
}

/** A new language reloads the page; otherwise a due or unfinished overview is refreshed. */
export function shownDecision({ refresh, localeChanged, overview }: Showing): ShownDecision {
  if (localeChanged) return "reload";
  if (refresh || overview !== "ready") return "refresh";
  return "nothing";
}

export interface ShownContext {
  refreshAfterChange(): Promise<void>;
  overviewStatus(): OverviewState["status"];
  /** Read at the showing: the main window may have changed the language since the last one. */
  localeChanged(): boolean;
  reload(): void;
}

/** Carries out a showing's decision; the view resets itself on the same event. */
export function onShown(refresh: boolean, context: ShownContext): ShownDecision {
  const decision = shownDecision({
    refresh,
    localeChanged: context.localeChanged(),
    overview: context.overviewStatus(),
  });
  if (decision === "reload") context.reload();
  else if (decision === "refresh") void context.refreshAfterChange();
  return decision;
}

/** A refused subscription to the showings: the popover would never reset or refresh on one. */
export function showingsFailed(error: unknown): void {
  logError("popover: listening for showings failed", error);
}
