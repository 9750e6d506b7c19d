import { act, render } from "@testing-library/react";
import type { Update, UpdaterAdapter } from "../platform/updater";
import { setLogSink } from "../messages/logger";
import { deferred, type Deferred } from "./testing";
import { createUpdateController, type UpdateController } from "./update";
import { useUpdateAvailable } from "./useUpdate";

function Badge({ controller, renders }: { controller: UpdateController; renders: boolean[] }) {
  const available = useUpdateAvailable(controller);
  renders.push(available);
  return null;
}

describe("useUpdateAvailable", () => {
  beforeEach(() => setLogSink(() => {}));

  it("renders again only when the answer changes, not at each step of a check", async () => {
    const checks: Deferred<Update | null>[] = [];
    const updater: UpdaterAdapter = {
      check() {
        checks.push(deferred<Update | null>());
        return checks.at(-1)!.promise;
      },
      relaunch: () => Promise.resolve(),
    };
    const controller = createUpdateController(updater);
    const renders: boolean[] = [];
    render(<Badge controller={controller} renders={renders} />);
    expect(renders).toEqual([false]);

    // A check that finds nothing, then one that fails: the badge's answer stays the same.
    await act(async () => {
      const done = controller.check(true);
      checks[0]!.resolve(null);
      await done;
    });
    await act(async () => {
      const done = controller.check(true);
      checks[1]!.reject("offline");
      await done;
    });
    expect(renders).toEqual([false]);

    const update: Update = { version: "0.5.0", notes: null, install: () => Promise.resolve() };
    await act(async () => {
      const done = controller.check(true);
      checks[2]!.resolve(update);
      await done;
    });
    expect(renders).toEqual([false, true]);
  });
});
