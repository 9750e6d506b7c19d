// Slow reads of the companion program go through loaders: each shows a `LoadState`, and loaders
// that name the same cache key share one run and one remembered value per window.
import { logError } from "../messages/logger";
import { createStore, type Store } from "./store";

export type LoadState<T> =
  | { status: "loading" }
  | { status: "ready"; value: T; at: number }
  | { status: "reloading"; value: T; at: number }
  | { status: "failed"; error: unknown };

export type LoadEvent<T> =
  | { type: "requested" }
  | { type: "loaded"; value: T; at: number }
  | { type: "failed"; error: unknown };

const LOADING: LoadState<never> = { status: "loading" };

export function loadStateReducer<T>(state: LoadState<T>, event: LoadEvent<T>): LoadState<T> {
  switch (event.type) {
    case "requested":
      if (state.status === "ready")
        return { status: "reloading", value: state.value, at: state.at };
      return state.status === "failed" ? LOADING : state;
    case "loaded":
      return { status: "ready", value: event.value, at: event.at };
    case "failed":
      return { status: "failed", error: event.error };
  }
}

/** The state itself when it holds a value ("ready" or "reloading"), else nothing. */
export function loadedValue<T>(
  state: LoadState<T>,
): Extract<LoadState<T>, { status: "ready" | "reloading" }> | undefined {
  return state.status === "ready" || state.status === "reloading" ? state : undefined;
}

export interface CacheEntry {
  value: unknown;
  at: number;
}

export interface LoaderCache {
  /** The last successful value of each key. */
  readonly entries: Map<string, CacheEntry>;
  /** The load in progress for each key. */
  readonly pending: Map<string, Promise<unknown>>;
  /** Told when a load changed an entry, for views that show a cached value (the rail). */
  readonly listeners: Set<() => void>;
}

export function createLoaderCache(): LoaderCache {
  return { entries: new Map(), pending: new Map(), listeners: new Set() };
}

function entriesChanged(cache: LoaderCache): void {
  for (const listener of [...cache.listeners]) listener();
}

/** Adds a listener told after a load changed an entry; gives its remover. */
export function subscribeCache(listener: () => void, cache: LoaderCache = windowCache): () => void {
  cache.listeners.add(listener);
  return () => {
    cache.listeners.delete(listener);
  };
}

/** The window's cache: lives as long as the page. */
export const windowCache: LoaderCache = createLoaderCache();

export function cachedEntry(key: string, cache: LoaderCache = windowCache): CacheEntry | undefined {
  return cache.entries.get(key);
}

/** Forgets every value and pending load whose key begins with the prefix. */
export function dropCached(prefix: string, cache: LoaderCache = windowCache): void {
  for (const key of [...cache.entries.keys()])
    if (key.startsWith(prefix)) cache.entries.delete(key);
  for (const key of [...cache.pending.keys()])
    if (key.startsWith(prefix)) cache.pending.delete(key);
}

export interface LoaderOptions {
  /** Absent: not cached and not shared. */
  cacheKey?: string;
  /** A cached value at most this old is used without loading; absent: any cached value is fresh. */
  maxAgeMs?: number;
  now?: () => number;
  cache?: LoaderCache;
}

export interface Loader<T> {
  subscribe: Store<LoadState<T>, LoadEvent<T>>["subscribe"];
  getSnapshot(): LoadState<T>;
  /** Loads unless the cache is fresh, sharing a pending load of the key; never fails. */
  start(): Promise<void>;
  /** Loads again whatever the cache holds; never fails. */
  reload(): Promise<void>;
  /** Results of loads already started no longer reach this loader (the cache still takes them). */
  stop(): void;
}

export function createLoader<T>(load: () => Promise<T>, options: LoaderOptions = {}): Loader<T> {
  const { cacheKey, maxAgeMs, now = Date.now, cache = windowCache } = options;
  const entry = cacheKey === undefined ? undefined : cache.entries.get(cacheKey);
  const initial: LoadState<T> =
    entry === undefined ? LOADING : { status: "ready", value: entry.value as T, at: entry.at };
  const store = createStore<LoadState<T>, LoadEvent<T>>(loadStateReducer, initial);
  let requests = 0;

  function freshEntry(): CacheEntry | undefined {
    if (cacheKey === undefined) return undefined;
    const held = cache.entries.get(cacheKey);
    return held !== undefined && (maxAgeMs === undefined || now() - held.at <= maxAgeMs)
      ? held
      : undefined;
  }

  function begin(): Promise<T> {
    let promise: Promise<T>;
    try {
      promise = Promise.resolve(load());
    } catch (error) {
      promise = Promise.reject(error);
    }
    if (cacheKey === undefined) return promise;
    cache.pending.set(cacheKey, promise);
    // The newest load of a key owns its cache entry; an older one settling later leaves it alone.
    promise.then(
      (value) => {
        if (cache.pending.get(cacheKey) !== promise) return;
        cache.pending.delete(cacheKey);
        cache.entries.set(cacheKey, { value, at: now() });
        entriesChanged(cache);
      },
      () => {
        if (cache.pending.get(cacheKey) !== promise) return;
        cache.pending.delete(cacheKey);
        if (cache.entries.delete(cacheKey)) entriesChanged(cache);
      },
    );
    return promise;
  }

  async function takeIn(promise: Promise<T>): Promise<void> {
    const request = (requests += 1);
    store.dispatch({ type: "requested" });
    try {
      const value = await promise;
      if (request !== requests) return;
      const held = cacheKey === undefined ? undefined : cache.entries.get(cacheKey);
      store.dispatch({ type: "loaded", value, at: held?.at ?? now() });
    } catch (error) {
      logError(`load: ${cacheKey ?? "request"} failed`, error);
      if (request === requests) store.dispatch({ type: "failed", error });
    }
  }

  return {
    subscribe: store.subscribe,
    getSnapshot: store.getSnapshot,
    start() {
      const held = freshEntry();
      if (held !== undefined) {
        // Another loader of the key may have filled the cache after this one was made (a view
        // starts after it renders): show that entry, or the loader would wait for a load that
        // never runs, or keep an older value.
        const state = store.getSnapshot();
        const shown =
          state.status === "ready" && state.value === held.value && state.at === held.at;
        if (!shown && state.status !== "reloading") {
          store.dispatch({ type: "loaded", value: held.value as T, at: held.at });
        }
        return Promise.resolve();
      }
      const pending = cacheKey === undefined ? undefined : cache.pending.get(cacheKey);
      return takeIn(pending === undefined ? begin() : (pending as Promise<T>));
    },
    reload: () => takeIn(begin()),
    stop() {
      requests += 1;
    },
  };
}
