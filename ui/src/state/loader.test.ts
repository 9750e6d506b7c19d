import { setLogSink } from "../messages/logger";
import {
  createLoader,
  createLoaderCache,
  dropCached,
  loadStateReducer,
  subscribeCache,
  type LoadState,
  type LoaderCache,
} from "./loader";
import { deferred } from "./testing";

/** A load function whose every run is a promise the test settles. */
function scripted<T>() {
  const runs: ReturnType<typeof deferred<T>>[] = [];
  const load = vi.fn(() => {
    const run = deferred<T>();
    runs.push(run);
    return run.promise;
  });
  return { load, runs };
}

let logged: string[];
let cache: LoaderCache;
let clock: number;
const now = () => clock;

beforeEach(() => {
  logged = [];
  setLogSink((what) => logged.push(what));
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  cache = createLoaderCache();
  clock = 1_000;
});
afterEach(() => {
  setLogSink(null);
  vi.restoreAllMocks();
});

describe("loadStateReducer", () => {
  const loading: LoadState<number> = { status: "loading" };
  const ready: LoadState<number> = { status: "ready", value: 1, at: 5 };
  const reloading: LoadState<number> = { status: "reloading", value: 1, at: 5 };
  const failed: LoadState<number> = { status: "failed", error: "e" };
  it.each([
    [loading, "same"],
    [ready, reloading],
    [reloading, "same"],
    [failed, loading],
  ] as const)("requested from %o", (state, next) => {
    const result = loadStateReducer(state, { type: "requested" });
    if (next === "same") expect(result).toBe(state);
    else expect(result).toEqual(next);
  });
  it.each([loading, ready, reloading, failed])("loaded and failed from %o", (state) => {
    expect(loadStateReducer(state, { type: "loaded", value: 2, at: 9 })).toEqual({
      status: "ready",
      value: 2,
      at: 9,
    });
    expect(loadStateReducer(state, { type: "failed", error: "x" })).toEqual({
      status: "failed",
      error: "x",
    });
  });
});

describe("Loader", () => {
  it("uses an entry exactly maxAgeMs old and reloads one a millisecond older", async () => {
    cache.entries.set("k", { value: "old", at: 0 });
    const { load, runs } = scripted<string>();
    clock = 500;
    const fresh = createLoader(load, { cacheKey: "k", maxAgeMs: 500, now, cache });
    await fresh.start();
    expect(load).not.toHaveBeenCalled();
    expect(fresh.getSnapshot()).toEqual({ status: "ready", value: "old", at: 0 });

    clock = 501;
    const stale = createLoader(load, { cacheKey: "k", maxAgeMs: 500, now, cache });
    const started = stale.start();
    expect(load).toHaveBeenCalledTimes(1);
    expect(stale.getSnapshot()).toEqual({ status: "reloading", value: "old", at: 0 });
    runs[0]!.resolve("new");
    await started;
    expect(stale.getSnapshot()).toEqual({ status: "ready", value: "new", at: 501 });
    expect(cache.entries.get("k")).toEqual({ value: "new", at: 501 });
  });

  it.each([
    ["nothing", undefined],
    ["an older value", { value: 3, at: 0 }],
  ])("shows a value another loader cached after this one was made over %s", async (_, old) => {
    if (old !== undefined) cache.entries.set("k", old);
    const { load, runs } = scripted<number>();
    const second = createLoader(load, { cacheKey: "k", maxAgeMs: 500, now, cache });
    const first = createLoader(load, { cacheKey: "k", maxAgeMs: 500, now, cache });
    clock = 600;
    const reloaded = first.reload();
    runs[0]!.resolve(7);
    await reloaded;
    await second.start();
    expect(load).toHaveBeenCalledTimes(1);
    expect(second.getSnapshot()).toEqual({ status: "ready", value: 7, at: 600 });
  });

  it("shares one pending load between loaders of the same key", async () => {
    const { load, runs } = scripted<number>();
    const a = createLoader(load, { cacheKey: "k", now, cache });
    const b = createLoader(load, { cacheKey: "k", now, cache });
    const both = Promise.all([a.start(), b.start()]);
    expect(load).toHaveBeenCalledTimes(1);
    runs[0]!.resolve(7);
    await both;
    expect(a.getSnapshot()).toEqual({ status: "ready", value: 7, at: 1_000 });
    expect(b.getSnapshot()).toEqual(a.getSnapshot());
  });

  it("lets the newest request win: an older load settling later changes nothing", async () => {
    const { load, runs } = scripted<string>();
    const loader = createLoader(load, { cacheKey: "k", now, cache });
    const first = loader.start();
    const second = loader.reload();
    runs[1]!.resolve("second");
    await second;
    runs[0]!.resolve("first");
    await first;
    expect(loader.getSnapshot()).toMatchObject({ status: "ready", value: "second" });
    expect(cache.entries.get("k")?.value).toBe("second");
  });

  it("drops the cached value on a failed reload and logs with the key", async () => {
    cache.entries.set("k", { value: "old", at: 0 });
    const { load, runs } = scripted<string>();
    const loader = createLoader(load, { cacheKey: "k", now, cache });
    const reloaded = loader.reload();
    runs[0]!.reject(new Error("down"));
    await reloaded;
    expect(loader.getSnapshot()).toMatchObject({ status: "failed" });
    expect(logged).toEqual(["load: k failed"]);
    expect(createLoader(load, { cacheKey: "k", cache }).getSnapshot()).toEqual({
      status: "loading",
    });
  });

  it("ignores results after stop, but still fills the cache", async () => {
    const { load, runs } = scripted<string>();
    const loader = createLoader(load, { cacheKey: "k", now, cache });
    const started = loader.start();
    loader.stop();
    runs[0]!.resolve("late");
    await started;
    expect(loader.getSnapshot()).toEqual({ status: "loading" });
    expect(cache.entries.get("k")?.value).toBe("late");
  });

  it("tells the cache's listeners when a load stores or drops an entry, not before", async () => {
    const told = vi.fn();
    const remove = subscribeCache(told, cache);
    const { load, runs } = scripted<string>();
    const loader = createLoader(load, { cacheKey: "k", now, cache });
    const started = loader.start();
    expect(told).not.toHaveBeenCalled();
    runs[0]!.resolve("v");
    await started;
    expect(told).toHaveBeenCalledTimes(1);
    const reloaded = loader.reload();
    runs[1]!.reject(new Error("down"));
    await reloaded;
    expect(told).toHaveBeenCalledTimes(2);
    remove();
    const again = loader.reload();
    runs[2]!.resolve("w");
    await again;
    expect(told).toHaveBeenCalledTimes(2);
  });

  it("goes from failed to loading, not reloading, and logs a keyless failure", async () => {
    const { load, runs } = scripted<string>();
    const loader = createLoader(load, { now });
    const first = loader.start();
    runs[0]!.reject(new Error("x"));
    await first;
    expect(logged).toEqual(["load: request failed"]);
    const again = loader.start();
    expect(loader.getSnapshot()).toEqual({ status: "loading" });
    runs[1]!.resolve("ok");
    await again;
    expect(loader.getSnapshot()).toMatchObject({ status: "ready", value: "ok" });
  });

  it("dropCached removes entries and pending loads by prefix", () => {
    cache.entries.set("config:a", { value: 1, at: 0 });
    cache.entries.set("sessions:a", { value: 2, at: 0 });
    cache.pending.set("config:b", Promise.resolve(3));
    dropCached("config:", cache);
    expect([...cache.entries.keys()]).toEqual(["sessions:a"]);
    expect(cache.pending.size).toBe(0);
  });
});
