// What a showing of the popover asks for beyond resetting the view.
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
