// Where the program keeps its files: the data folder shared with the desktop application, and the
// double's own state folder inside it.
import { homedir } from "node:os";
import { join } from "node:path";

export interface Paths {
  home: string;
  /** The double's own state: agents, routes, sessions, account, faults, settings. */
  sim: string;
  state: string;
  faults: string;
  settings: string;
  orphans: string;
  /** One JSON line per open, with the surface and session asked for. */
  opens: string;
  credentials: string;
  recents: string;
  /** The custom routes with their keys. */
  routes: string;
  setup: string;
  overviewCache: string;
  agentsDir: string;
  appsDir: string;
  projectsDir: string;
  /** Downloads that broke off, kept so that the next run goes on from there. */
  downloadsDir: string;
}

/** `YUT_HOME` when set and not empty, else ".yut" in the home folder. */
export function dataFolder(env: NodeJS.ProcessEnv): string {
  const home = env.YUT_HOME;
  return home !== undefined && home !== "" ? home : join(homedir(), ".yut");
}

export function pathsFor(home: string): Paths {
  const sim = join(home, "sim");
  return {
    home,
    sim,
    state: join(sim, "state.json"),
    faults: join(sim, "faults.json"),
    settings: join(sim, "settings.json"),
    orphans: join(sim, "orphans.txt"),
    opens: join(sim, "opens.jsonl"),
    credentials: join(home, "credentials.json"),
    recents: join(home, "recents.json"),
    routes: join(home, "routes.json"),
    setup: join(home, "setup"),
    overviewCache: join(home, "cache", "desktop-overview.json"),
    agentsDir: join(sim, "agents"),
    appsDir: join(sim, "apps"),
    projectsDir: join(sim, "projects"),
    downloadsDir: join(sim, "downloads"),
  };
}
