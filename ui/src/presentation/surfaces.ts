// Which forms of an agent are on this computer and whether a folder may be chosen to open it in:
// the agent page and the tray popover decide their open actions from these.
import type { Agent } from "../client/records";
import { displayKind } from "./display";

type Surfaced = Pick<Agent, "appPath" | "surfaces" | "installed" | "cliVersion">;

export interface SurfacesPresent {
  app: boolean;
  cli: boolean;
}

/**
 * The desktop app counts once its path is known; the command line when the agent has one and is
 * installed, and its version is known unless the app alone could have made it count as installed.
 */
export function surfacesPresent(agent: Surfaced): SurfacesPresent {
  const app = agent.appPath !== null;
  const cli =
    agent.surfaces.includes("cli") && agent.installed && (agent.cliVersion !== null || !app);
  return { app, cli };
}

/** A terminal can be opened in a chosen folder: the command line is there and not broken. */
export function canChooseFolder(agent: Surfaced & Pick<Agent, "connection" | "mode">): boolean {
  return displayKind(agent) !== "broken" && surfacesPresent(agent).cli;
}
