import { onShown, shownDecision } from "./showing";

describe("a showing of the popover", () => {
  it.each([
    [true, true, "ready", "reload"],
    [false, true, "loading", "reload"],
    [true, false, "ready", "refresh"],
    [false, false, "loading", "refresh"],
    [false, false, "failed", "refresh"],
    [false, false, "ready", "nothing"],
  ] as const)(
    "refresh %s, language changed %s, overview %s: %s",
    (refresh, changed, status, decision) => {
      expect(shownDecision({ refresh, localeChanged: changed, overview: status })).toBe(decision);
    },
  );
});

describe("carrying out a showing", () => {
  it.each([
    [true, false, "ready", 1, 0],
    [false, false, "ready", 0, 0],
    [false, false, "failed", 1, 0],
    [false, true, "ready", 0, 1],
  ] as const)(
    "refresh %s, language changed %s, %s",
    (refresh, changed, status, refreshes, reloads) => {
      const context = {
        refreshAfterChange: vi.fn(() => Promise.resolve()),
        overviewStatus: () => status,
        localeChanged: () => changed,
        reload: vi.fn(),
      };
      onShown(refresh, context);
      expect(context.refreshAfterChange).toHaveBeenCalledTimes(refreshes);
      expect(context.reload).toHaveBeenCalledTimes(reloads);
    },
  );
});
