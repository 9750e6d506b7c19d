// The one module that calls the shell: its commands and events, the platform operations this
// window may use, facts about the platform, and the window's command-line client.
import { createCliApi, type CliApi } from "../client/api";
import { parseRememberedOverview } from "../client/envelope";
import type { Overview } from "../client/records";
import { createRunner, type Language } from "../client/runner";
import { enableDragRegions } from "./dragRegion";
import {
  cliProgramPath,
  detectPathStyle,
  detectPlatform,
  shortcutModifierOf,
  type Platform,
  type ShortcutModifier,
} from "./facts";
import type { YutIpc } from "./ipc";
import { consolePage, type ConsolePage } from "./links";
import { names } from "../client/names";
import { createUpdater, type UpdaterAdapter } from "./updater";

/** Who receives a subscription's events: every window's, or only this window's. */
export type EventScope = "any" | "self";

/** What a subscriber does with a subscription the shell refused. */
export type ListenFailure = (error: unknown) => void;

/** What the popover asks of the main window; the shell forwards it untouched. */
export interface NavigationRequest {
  view: "agent" | "choose-folder" | "settings" | "login";
  agent?: string;
}

export interface Bridge {
  readonly platform: Platform;
  readonly shortcutModifier: ShortcutModifier;
  /** The window's label, "main" or "popover". */
  readonly windowLabel: string;
  /** The window's one command-line client. */
  readonly api: CliApi;
  readonly updater: UpdaterAdapter;
  /** The companion program's path as the About section shows it (home as "~"). */
  readonly programPathShown: string;
  /** A page of the gateway's web console (the shell's setting), or the console itself. */
  consoleUrl(page?: ConsolePage): string;
  /** Sets `data-platform` on the document's root element. */
  markPlatform(): void;
  /** Local storage, or nothing when it cannot be reached. */
  storage(): Storage | undefined;
  rememberedOverview(): Promise<Overview | null>;
  /**
   * Gives the ending function; ending before the subscription stands still ends it. A
   * subscription the shell refuses goes to `onError`: the subscriber logs it as its own failure.
   */
  subscribe(
    event: string,
    target: EventScope,
    handler: (payload: unknown) => void,
    onError: ListenFailure,
  ): () => void;
  onChanged(handler: () => void, onError: ListenFailure): () => void;
  watchPaths(paths: readonly string[]): Promise<unknown>;
  /** The chosen folder, or null when nothing (or not one folder) was chosen. */
  pickFolder(): Promise<string | null>;
  /** Opens an https address in the default browser; refuses every other address. */
  openUrl(url: string): Promise<void>;
  /** Shows the file selected in the system file manager. */
  reveal(path: string): Promise<void>;
  /** The companion program's real path, for revealing. */
  programPath(): Promise<string>;
  showMain(navigation: NavigationRequest | null): Promise<unknown>;
  /** This window's navigation requests, unchecked. */
  onNavigate(handler: (request: unknown) => void, onError: ListenFailure): () => void;
  /** True only when the payload is exactly true. */
  onPopoverShown(handler: (shown: boolean) => void, onError: ListenFailure): () => void;
  hidePopover(): Promise<unknown>;
  /** Height in CSS pixels. */
  sizePopover(height: number): Promise<unknown>;
  log(what: string, detail: readonly unknown[]): Promise<unknown>;
  /** The process ends as soon as the shell handles it, so the reply may never arrive. */
  quit(): Promise<unknown>;
  startDragging(): Promise<unknown>;
  toggleMaximize(): Promise<unknown>;
  /** Lets drag regions move and maximise the window; gives the function that stops it. */
  enableDragRegions(onError: (error: unknown) => void): () => void;
}

export interface BridgeEnv {
  ipc: YutIpc;
  userAgent: string;
  /** The page's language, passed to every companion-program run. */
  language?: () => Language | null;
  /** The page's local storage, or nothing when the web view refuses it. */
  storage?: () => Storage | undefined;
  doc?: Document;
}

/** Refuses, before the shell is asked, every address that is not an absolute https address. */
export function checkHttps(url: string): void {
  let scheme: string | undefined;
  try {
    scheme = new URL(url).protocol;
  } catch {
    scheme = undefined;
  }
  if (scheme !== "https:") throw new Error(`refusing to open a non-https address: ${url}`);
}

export function createBridge({ ipc, userAgent, language, storage, doc }: BridgeEnv): Bridge {
  const ops = names.operations;
  const platform = detectPlatform(userAgent);
  const pathStyle = detectPathStyle(userAgent);
  const invoke = (command: string, args?: Record<string, unknown>) =>
    args === undefined ? ipc.invoke(command) : ipc.invoke(command, args);

  // Resolves once the subscription stands; events after the ending function ran are dropped.
  async function listen(
    event: string,
    target: EventScope,
    handler: (payload: unknown) => void,
  ): Promise<() => void> {
    let active = true;
    const id = await ipc.listen(event, target === "any" ? "any" : ipc.label, (payload) => {
      if (active) handler(payload);
    });
    return () => {
      if (!active) return;
      active = false;
      void ipc.unlisten(id);
    };
  }

  function subscribe(
    event: string,
    target: EventScope,
    handler: (payload: unknown) => void,
    onError: ListenFailure,
  ) {
    let ended = false;
    // A refused subscription never stands: it is reported once, and ending it ends nothing.
    const standing = listen(event, target, (payload) => {
      if (!ended) handler(payload);
    }).catch((error: unknown) => {
      onError(error);
      return () => undefined;
    });
    return () => {
      if (ended) return;
      ended = true;
      void standing.then((end) => end());
    };
  }

  const runner = createRunner({
    invoke,
    listen: (event, handler) => listen(event, "any", handler),
    ...(language ? { language } : {}),
  });
  const startDragging = () => invoke(ops.windowStartDragging);
  const toggleMaximize = () => invoke(ops.windowToggleMaximize);

  return {
    platform,
    shortcutModifier: shortcutModifierOf(platform),
    windowLabel: ipc.label,
    api: createCliApi(runner),
    updater: createUpdater({
      invoke,
      listen: (event, handler) => listen(event, "self", handler),
    }),
    programPathShown: cliProgramPath(pathStyle, "~"),
    consoleUrl: (page) => consolePage(ipc.consoleUrl, page),
    markPlatform() {
      (doc ?? document).documentElement.setAttribute("data-platform", platform);
    },
    storage: storage ?? (() => undefined),
    async rememberedOverview() {
      const text = await invoke(names.commands.rememberedOverview);
      return (parseRememberedOverview(text) as Overview | undefined) ?? null;
    },
    subscribe,
    onChanged: (handler, onError) =>
      subscribe(names.events.changed, "any", () => handler(), onError),
    watchPaths: (paths) => invoke(names.commands.watchPaths, { paths: [...paths] }),
    async pickFolder() {
      const chosen = await invoke(ops.dialogOpen, { directory: true, multiple: false });
      return typeof chosen === "string" && chosen !== "" ? chosen : null;
    },
    async openUrl(url) {
      checkHttps(url);
      await invoke(ops.openerOpenUrl, { url });
    },
    async reveal(path) {
      await invoke(ops.openerRevealItem, { path });
    },
    async programPath() {
      const home = await invoke(ops.pathHomeDir);
      if (typeof home !== "string" || home === "") {
        throw new Error("the shell did not give a home folder");
      }
      return cliProgramPath(pathStyle, home);
    },
    showMain: (navigation) => invoke(names.commands.showMain, { navigation }),
    onNavigate: (handler, onError) => subscribe(names.events.navigate, "self", handler, onError),
    onPopoverShown: (handler, onError) =>
      subscribe(names.events.popoverShown, "self", (payload) => handler(payload === true), onError),
    hidePopover: () => invoke(names.commands.hidePopover),
    sizePopover: (height) => invoke(names.commands.sizePopover, { height }),
    log: (what, detail) => invoke(names.commands.log, { what, detail: [...detail] }),
    quit: () => invoke(names.commands.quit),
    startDragging,
    toggleMaximize,
    enableDragRegions: (onError) =>
      enableDragRegions(doc ?? document, { startDragging, toggleMaximize }, onError),
  };
}
