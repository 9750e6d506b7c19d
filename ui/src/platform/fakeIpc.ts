// A scripted stand-in for the shell's page connection, for tests: commands answer through
// handlers, subscriptions are recorded, and events are delivered on demand.
import type { ListenId, YutIpc } from "./ipc";

export type CommandHandler = (args: Record<string, unknown> | undefined) => unknown;

export interface FakeListener {
  id: number;
  event: string;
  target: string;
  handler: (payload: unknown) => void;
}

export interface FakeIpc extends YutIpc {
  /** Every invocation, in order. */
  readonly calls: { command: string; args: Record<string, unknown> | undefined }[];
  /** Subscriptions that stand and have not been ended. */
  readonly listeners: FakeListener[];
  /** Answers a command: the handler's value resolves the invocation, a throw rejects it. */
  handle(command: string, handler: CommandHandler): void;
  /** Delivers a payload to the standing subscriptions of the event, as the shell would. */
  emit(event: string, payload: unknown): void;
  /** Holds subscriptions until `releaseListens` is called, as a slow shell would. */
  holdListens(): void;
  releaseListens(): void;
}

export function createFakeIpc(label = "main"): FakeIpc {
  const handlers = new Map<string, CommandHandler>();
  const calls: FakeIpc["calls"] = [];
  const listeners: FakeListener[] = [];
  let nextId = 0;
  let held: (() => void)[] | null = null;

  return {
    label,
    // A console of its own, so that a view showing the build's default is caught.
    consoleUrl: "https://console.test",
    calls,
    listeners,
    handle(command, handler) {
      handlers.set(command, handler);
    },
    async invoke(command, args) {
      calls.push({ command, args });
      const handler = handlers.get(command);
      if (handler === undefined) throw new Error(`no handler for ${command}`);
      return handler(args);
    },
    listen(event, target, handler) {
      nextId += 1;
      const listener = { id: nextId, event, target, handler };
      return new Promise<ListenId>((resolve) => {
        const stand = () => {
          listeners.push(listener);
          resolve(listener.id);
        };
        if (held) held.push(stand);
        else stand();
      });
    },
    unlisten(id) {
      const index = listeners.findIndex((listener) => listener.id === id);
      if (index >= 0) listeners.splice(index, 1);
    },
    emit(event, payload) {
      for (const listener of [...listeners]) {
        if (listener.event === event) listener.handler(payload);
      }
    },
    holdListens() {
      held = [];
    },
    releaseListens() {
      const waiting = held ?? [];
      held = null;
      waiting.forEach((stand) => stand());
    },
  };
}

/** The runner's two shell functions over a fake: subscriptions for every window. */
export function runnerDeps(ipc: YutIpc) {
  return {
    invoke: (command: string, args?: Record<string, unknown>) => ipc.invoke(command, args),
    listen: async (event: string, handler: (payload: unknown) => void) => {
      const id = await ipc.listen(event, "any", handler);
      return () => {
        ipc.unlisten(id);
      };
    },
  };
}
