import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { createApp, type App } from "./app";
import { AppProvider } from "./bindings";
import { dropCached } from "./loader";
import { useModelList } from "./modelList";
import { account, fakeApi, overview, settle } from "./testing";

function setUp() {
  const fake = fakeApi();
  const app: App = createApp(fake.api);
  const wrapper = ({ children }: { children?: ReactNode }) => (
    <AppProvider app={app}>{children}</AppProvider>
  );
  return { fake, app, wrapper };
}

async function loadOverview(fake: ReturnType<typeof fakeApi>, app: App, keyPreview: string) {
  const refreshed = app.actions.refresh();
  fake
    .of("overview")
    .at(-1)
    ?.reply.resolve(overview({ account: account({ keyPreview }) }));
  await act(() => refreshed);
}

beforeEach(() => dropCached("models:"));

describe("model list loader", () => {
  it("shares one load between pages of the same key and loads again for a new key", async () => {
    const { fake, app, wrapper } = setUp();
    await loadOverview(fake, app, "sk-a…1");
    const picker = renderHook(() => useModelList(), { wrapper });
    const page = renderHook(() => useModelList(), { wrapper });
    expect(fake.of("models")).toHaveLength(1);
    await act(async () => {
      fake.of("models")[0]?.reply.resolve(["claude-opus-4"]);
      await settle();
    });
    expect(picker.result.current.state).toMatchObject({
      status: "ready",
      value: ["claude-opus-4"],
    });
    expect(page.result.current.state).toMatchObject({ status: "ready", value: ["claude-opus-4"] });

    await loadOverview(fake, app, "sk-b…2");
    expect(fake.of("models")).toHaveLength(2);
    expect(page.result.current.state.status).toBe("loading");
  });
});
