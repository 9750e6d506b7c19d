// Requests the popover sends to the main window, through "show_main" and "yut://navigate".
import type { NavigationRequest } from "../platform/bridge";
import { isRecord } from "../client/envelope";
import { logError } from "../messages/logger";
import type { Actions } from "./app";

export type { NavigationRequest } from "../platform/bridge";

export function parseNavigation(value: unknown): NavigationRequest | undefined {
  if (!isRecord(value)) return undefined;
  const { view, agent } = value;
  if (view === "agent" || view === "choose-folder") {
    return typeof agent === "string" && agent !== "" ? { view, agent } : undefined;
  }
  if (view === "settings" || view === "login") return { view };
  return undefined;
}

type Navigator = Pick<Actions, "select" | "openSettings" | "show">;

export function applyNavigation(actions: Navigator, request: NavigationRequest): void {
  switch (request.view) {
    case "agent":
    case "choose-folder":
      if (request.agent !== undefined) actions.select(request.agent);
      return;
    case "settings":
      actions.openSettings();
      return;
    case "login":
      actions.show("login");
      return;
  }
}

/** Carries out a request, or logs and ignores a value that is not one. */
export function handleNavigation(
  actions: Navigator,
  value: unknown,
): NavigationRequest | undefined {
  const request = parseNavigation(value);
  if (request === undefined) {
    logError("navigation: unrecognised request from the popover", value);
    return undefined;
  }
  applyNavigation(actions, request);
  return request;
}
