// React's view of the stores and loaders: external-store subscriptions, component-lifetime
// machines, and the provider that hands the window's application to every view.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
  useSyncExternalStore,
  type ReactNode,
} from "react";
import type { Actions, App, AppStore, UntrackedReads } from "./app";
import type { SpeedState, SpeedStore } from "./speed";
import type { AppState } from "./appState";
import {
  cachedEntry,
  createLoader,
  subscribeCache,
  windowCache,
  type LoadState,
  type LoaderOptions,
} from "./loader";
import { createStore, type Reducer, type Store } from "./store";

/** The store's current state; the component re-renders whenever the store notifies. */
export function useStoreState<S, E>(store: Store<S, E>): S {
  return useSyncExternalStore(store.subscribe, store.getSnapshot, store.getSnapshot);
}

/** A store that lives as long as the component, made from the first render's reducer and state. */
export function useLocalStore<S, E>(reducer: Reducer<S, E>, initial: S): [S, Store<S, E>] {
  const [store] = useState(() => createStore(reducer, initial));
  return [useStoreState(store), store];
}

export interface LoaderBinding<T> {
  state: LoadState<T>;
  reload: () => Promise<void>;
}

/**
 * One loader per (cache key, maximum age), started when it comes into use and stopped when it
 * goes; a load always runs the component's latest load function.
 */
export function useLoader<T>(
  load: () => Promise<T>,
  options: LoaderOptions = {},
): LoaderBinding<T> {
  const latest = useRef(load);
  latest.current = load;
  const { cacheKey, maxAgeMs } = options;
  const rest = useRef(options);
  rest.current = options;
  const loader = useMemo(
    () =>
      createLoader(() => latest.current(), {
        ...rest.current,
        ...(cacheKey === undefined ? {} : { cacheKey }),
        ...(maxAgeMs === undefined ? {} : { maxAgeMs }),
      }),
    [cacheKey, maxAgeMs],
  );
  useEffect(() => {
    void loader.start();
    return () => loader.stop();
  }, [loader]);
  const state = useSyncExternalStore(loader.subscribe, loader.getSnapshot, loader.getSnapshot);
  const reload = useCallback(() => loader.reload(), [loader]);
  return { state, reload };
}

/** The value the window's loader cache holds under the key, kept current as loads finish. */
export function useCachedValue(key: string): unknown {
  const read = () => cachedEntry(key, windowCache)?.value;
  return useSyncExternalStore(subscribeCache, read, read);
}

const AppContext = createContext<App | null>(null);

export function AppProvider({ app, children }: { app: App; children?: ReactNode }) {
  return <AppContext.Provider value={app}>{children}</AppContext.Provider>;
}

function useApp(): App {
  const app = useContext(AppContext);
  if (app === null) throw new Error("useAppSelector / useActions used outside <AppProvider>");
  return app;
}

export function useAppStore(): AppStore {
  return useApp().store;
}

export function useActions(): Actions {
  return useApp().actions;
}

export function useReads(): UntrackedReads {
  return useApp().reads;
}

/** The window's speed store and its current state. */
export function useSpeed(): { store: SpeedStore; state: SpeedState } {
  const store = useApp().speed;
  const state = useSyncExternalStore(store.subscribe, store.getSnapshot, store.getSnapshot);
  return { store, state };
}

/**
 * The selected part of the application state. The selector runs again only when the state object
 * or the selector itself changed, so a selector may build new objects without endless renders.
 */
export function useAppSelector<R>(selector: (state: AppState) => R): R {
  const store = useAppStore();
  const memo = useRef<{ state: AppState; selector: (state: AppState) => R; result: R } | null>(
    null,
  );
  const select = () => {
    const state = store.getSnapshot();
    const last = memo.current;
    if (last !== null && last.state === state && last.selector === selector) return last.result;
    const result = selector(state);
    memo.current = { state, selector, result };
    return result;
  };
  return useSyncExternalStore(store.subscribe, select, select);
}
