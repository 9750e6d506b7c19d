import { act, render, renderHook, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { setLogSink } from "../messages/logger";
import { createApp } from "./app";
import { readyOverview } from "./appState";
import { AppProvider, useActions, useAppSelector, useLoader, useLocalStore } from "./bindings";
import { useAgentSessions, mergeVersions, versionsKey, versionsNeeded } from "./dataHooks";
import { createLoaderCache } from "./loader";
import { agent, deferred, fakeApi, overview, settle } from "./testing";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});
afterEach(() => {
  setLogSink(null);
  vi.restoreAllMocks();
});

describe("application bindings", () => {
  it("refuses to run outside the provider", () => {
    expect(() => renderHook(() => useActions())).toThrow(
      "useAppSelector / useActions used outside <AppProvider>",
    );
  });

  it("re-renders a selector only when the state changes, even for a new list", async () => {
    const fake = fakeApi();
    const app = createApp(fake.api);
    const wrapper = ({ children }: { children?: ReactNode }) => (
      <AppProvider app={app}>{children}</AppProvider>
    );
    const selector = (state: Parameters<typeof readyOverview>[0]) =>
      (readyOverview(state)?.agents ?? []).map((one) => one.id);
    let renders = 0;
    const { result } = renderHook(
      () => {
        renders += 1;
        return useAppSelector(selector);
      },
      { wrapper },
    );
    const first = result.current;
    act(() => app.actions.closeSettings());
    expect(result.current).toBe(first);
    const before = renders;
    await act(async () => {
      const loading = app.actions.refresh();
      fake.of("overview")[0]!.reply.resolve(overview());
      await loading;
    });
    expect(result.current).toEqual(["codex"]);
    expect(renders).toBeGreaterThan(before);
  });
});

describe("useLocalStore", () => {
  it("keeps one store for the component's life and re-renders on change", () => {
    function Counter() {
      const [count, store] = useLocalStore((n: number, by: number) => n + by, 0);
      return <button onClick={() => store.dispatch(2)}>{count}</button>;
    }
    render(<Counter />);
    act(() => screen.getByRole("button").click());
    act(() => screen.getByRole("button").click());
    expect(screen.getByRole("button")).toHaveTextContent("4");
  });
});

describe("useLoader", () => {
  it("stops the old loader when the key changes and starts the new one", async () => {
    const cache = createLoaderCache();
    const runs = new Map<string, ReturnType<typeof deferred<string>>>();
    const { result, rerender } = renderHook(
      ({ key }: { key: string }) =>
        useLoader(
          () => {
            const run = deferred<string>();
            runs.set(key, run);
            return run.promise;
          },
          { cacheKey: key, cache },
        ),
      { initialProps: { key: "a" } },
    );
    expect(result.current.state).toEqual({ status: "loading" });
    rerender({ key: "b" });
    await act(async () => {
      runs.get("a")!.resolve("from a");
      await settle();
    });
    expect(result.current.state).toEqual({ status: "loading" });
    expect(cache.entries.get("a")?.value).toBe("from a");
    await act(async () => {
      runs.get("b")!.resolve("from b");
      await settle();
    });
    expect(result.current.state).toMatchObject({ status: "ready", value: "from b" });
  });
});

describe("useAgentSessions", () => {
  it("reloads after every refresh unless a load is running", async () => {
    const fake = fakeApi();
    const app = createApp(fake.api);
    const wrapper = ({ children }: { children?: ReactNode }) => (
      <AppProvider app={app}>{children}</AppProvider>
    );
    const { result } = renderHook(() => useAgentSessions("codex-sessions-test"), { wrapper });
    expect(fake.of("sessions")).toHaveLength(1);
    expect(fake.of("sessions")[0]!.args).toEqual(["codex-sessions-test", { limit: 200 }]);
    const refreshOnce = async () => {
      await act(async () => {
        const loading = app.actions.refresh();
        fake.of("overview").at(-1)!.reply.resolve(overview());
        await loading;
      });
    };
    await refreshOnce();
    expect(fake.of("sessions")).toHaveLength(1);
    const list = { agent: "codex", supported: true, sessions: [], deletable: true, line: null };
    await act(async () => {
      fake.of("sessions")[0]!.reply.resolve(list);
      await settle();
    });
    expect(result.current.state).toMatchObject({ status: "ready", value: list });
    await refreshOnce();
    expect(fake.of("sessions")).toHaveLength(2);
    expect(result.current.state.status).toBe("reloading");
  });
});

describe("versions", () => {
  const version = (surface: "app" | "cli", fresh: boolean, check = "update-available") => ({
    surface,
    check,
    latest: fresh ? "1" : null,
    fresh,
  });

  it.each([
    ["a stale checked entry", [version("cli", false)], true, true],
    ["only fresh entries", [version("cli", true)], true, false],
    ["stale but not installed", [version("app", false, "not-installed")], true, false],
    ["stale but unsupported", [version("app", false, "unsupported")], true, false],
    ["an agent that is not installed", [version("cli", false)], false, false],
  ])("are needed for %s: %s", (_name, versions, installed, needed) => {
    expect(versionsNeeded(agent({ id: "a", versions, installed }))).toBe(needed);
  });

  it("merges loaded entries into stale ones by surface", () => {
    const own = [version("app", true), version("cli", false)];
    const loaded = [version("cli", true), version("app", false)];
    expect(mergeVersions(own, loaded)).toEqual([version("app", true), version("cli", true)]);
    expect(mergeVersions(own, [])).toBe(own);
    expect(mergeVersions([], loaded)).toBe(loaded);
    expect(mergeVersions(own, undefined)).toBe(own);
  });

  it("keys the cache by app presence and both versions", () => {
    expect(
      versionsKey(agent({ id: "a", appPath: "/A.app", appVersion: "2", cliVersion: null })),
    ).toBe("versions:a:1:2:");
  });
});
