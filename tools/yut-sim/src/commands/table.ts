// The program's command table: the leading words of an argument vector and what runs for them.
import type { Context } from "../context";
import * as connection from "./connection";
import * as health from "./health";
import * as installs from "./installs";
import { login, logout } from "./login";
import { overview, rememberOverview } from "./overview";
import * as projects from "./projects";
import * as routes from "./routes";

export interface Command {
  run(ctx: Context, args: string[], outcome: installs.StreamOutcome): Promise<unknown>;
  /** Runs after the reply has been printed. */
  after?(ctx: Context): void;
}

export const COMMANDS: Record<string, Command> = {
  "desktop overview": { run: overview, after: rememberOverview },
  "desktop connect": { run: connection.connect },
  "desktop disconnect": { run: connection.disconnect },
  "desktop preview": { run: connection.preview },
  "desktop config": { run: connection.config },
  "desktop set": { run: connection.set },
  "desktop versions": { run: connection.versions },
  "desktop install": { run: installs.install },
  "desktop prepare": { run: installs.prepare },
  "desktop uninstall": { run: installs.uninstall },
  "desktop open": { run: projects.open },
  "desktop sessions": { run: projects.sessions },
  "desktop delete-sessions": { run: projects.deleteSessions },
  "desktop doctor": { run: health.doctor },
  "desktop models": { run: health.models },
  "desktop speedtest": { run: health.speedtest },
  "route add": { run: routes.addRoute },
  "route remove": { run: routes.removeRoute },
  "route models": { run: routes.routeModels },
  "route default": { run: routes.routeDefault },
  route: { run: routes.listRoutes },
  login: { run: login },
  logout: { run: logout },
};

/** The command for an argument vector and the arguments after its words. */
export function lookup(argv: readonly string[]): { command: Command; args: string[] } | undefined {
  for (const words of [2, 1]) {
    const command = COMMANDS[argv.slice(0, words).join(" ")];
    if (argv.length >= words && command !== undefined) return { command, args: argv.slice(words) };
  }
  return undefined;
}
