import { shownDecision } from "./showing";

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
