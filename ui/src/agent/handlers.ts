// The agent page's handlers and its page-local state: the dialog in front, the open run started
// here, the model picker and the conflicts of the last preference change.
import { useState } from "react";
import type { Agent, Conflict, Surface } from "../client/records";
import { logError } from "../messages/logger";
import { lookupMessage } from "../messages/lookup";
import type { Intent } from "../presentation/copy";
import { operationOf } from "../state/appState";
import { useActions, useAppStore } from "../state/bindings";
import type { RouteTarget } from "./actions";
import type { AgentView } from "./agentView";
import {
  chooseFolderAndOpen,
  installAgent,
  openAgent,
  prepareCode,
  runIntent,
  switchRoute,
  uninstallAgent,
  type InstallSink,
  type OperationContext,
} from "./operations";
import { beforeIntent, beforeSwitch, terminalNeedsSignIn, type PendingDialog } from "./pageRules";

export interface PageHandlers {
  start(kind: Intent): void;
  install(surface: Surface | null): void;
  prepare(): void;
  uninstall(surface: Surface): void;
  openApp(): void;
  openIn(dir: string): void;
  resume(dir: string, session: string): void;
  choose(): void;
  reveal(path: string): void;
  dismiss(): void;
  showUsage(): void;
  pickModel(): void;
  useRoute(route: RouteTarget): void;
  manageRoutes(): void;
  signIn(): void;
}

/** What the page needs of the platform. */
export interface PagePlatform {
  pickFolder(): Promise<string | null>;
  reveal(path: string): Promise<void>;
}

export interface PageState {
  pending: PendingDialog | null;
  setPending(pending: PendingDialog | null): void;
  opening: "app" | "terminal" | null;
  picking: boolean;
  setPicking(picking: boolean): void;
  conflicts: readonly Conflict[];
  setConflicts(conflicts: readonly Conflict[]): void;
  context: OperationContext;
  on: PageHandlers;
}

const NO_CONFLICTS: readonly Conflict[] = [];

export function usePageState(
  agent: Agent,
  view: AgentView,
  signedIn: boolean,
  record: InstallSink,
  platform: PagePlatform,
): PageState {
  const actions = useActions();
  const store = useAppStore();
  const [pending, setPending] = useState<PendingDialog | null>(null);
  const [opening, setOpening] = useState<"app" | "terminal" | null>(null);
  const [picking, setPicking] = useState(false);
  const [conflicts, setConflicts] = useState<readonly Conflict[]>(NO_CONFLICTS);
  const context: OperationContext = { actions, pickFolder: () => platform.pickFolder() };
  const state = () => operationOf(store.getSnapshot(), agent.id).state;

  const opened = (which: "app" | "terminal", run: Promise<void>) => {
    setOpening(which);
    void run.finally(() => setOpening(null));
  };
  const terminal = (run: () => Promise<void>) => {
    if (terminalNeedsSignIn(agent, signedIn)) setPending({ kind: "sign-in" });
    else opened("terminal", run());
  };
  // A failed install is dismissed first, so its retry can start again.
  const afterFailure = () => {
    const now = state();
    if (now === "failed") actions.dismiss(agent.id);
    return now === "idle" || now === "failed";
  };

  const on: PageHandlers = {
    start(kind) {
      // A second click while the first one runs starts nothing.
      if (state() !== "idle") return;
      const decision = beforeIntent(agent, kind, signedIn);
      if (decision.run) void runIntent(context, agent, kind);
      else setPending(decision.pending);
    },
    install(surface) {
      if (afterFailure()) void installAgent(context, agent, record, surface);
    },
    prepare() {
      if (afterFailure()) void prepareCode(context, agent, record);
    },
    uninstall(surface) {
      const entry = view.uninstalls.find((one) => one.surface === surface);
      if (entry !== undefined) setPending({ kind: "uninstall", entry });
    },
    openApp: () => opened("app", openAgent(context, agent, { surface: "app" })),
    openIn: (dir) => terminal(() => openAgent(context, agent, { dir, surface: "cli" })),
    resume: (dir, session) =>
      terminal(() => openAgent(context, agent, { dir, surface: "cli", session })),
    choose: () => terminal(() => chooseFolderAndOpen(context, agent)),
    reveal(path) {
      platform.reveal(path).catch((error: unknown) => {
        logError("detail: could not reveal the config file", path, error);
        actions.toast({ tone: "warning", message: lookupMessage("main.toast.revealFailed") });
      });
    },
    dismiss: () => {
      if (state() === "failed") actions.dismiss(agent.id);
    },
    showUsage: () => actions.show("usage"),
    pickModel: () => setPicking(true),
    useRoute(route) {
      const decision = beforeSwitch(agent, route, signedIn);
      if (decision.run) void switchRoute(context, agent, route);
      else setPending(decision.pending);
    },
    manageRoutes: () => actions.openSettings("routes"),
    signIn: () => actions.show("login"),
  };

  return {
    pending,
    setPending,
    opening,
    picking,
    setPicking,
    conflicts,
    setConflicts,
    context,
    on,
  };
}

/** Runs a dialog's operation after closing it, so a second click cannot start it twice. */
export function confirmPending(page: PageState, agent: Agent, record: InstallSink): void {
  const pending = page.pending;
  page.setPending(null);
  if (pending === null) return;
  switch (pending.kind) {
    case "sign-in":
      page.on.signIn();
      return;
    case "intent":
      void runIntent(page.context, agent, pending.intent);
      return;
    case "uninstall":
      void uninstallAgent(page.context, agent, pending.entry.surface, record);
      return;
    case "switch":
      void switchRoute(page.context, agent, pending.route);
      return;
  }
}
