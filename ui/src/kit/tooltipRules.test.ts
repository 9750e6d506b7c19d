import {
  placeTooltip,
  tooltipTransition,
  type TooltipEvent,
  type TooltipState,
} from "./tooltipRules";

describe("tooltip machine", () => {
  const states: TooltipState[] = ["hidden", "waiting", "shown", "dismissed"];
  // Expected next state per event, in the order of `states`.
  const table: Record<TooltipEvent, TooltipState[]> = {
    enter: ["waiting", "waiting", "shown", "dismissed"],
    elapsed: ["hidden", "shown", "shown", "dismissed"],
    focus: ["shown", "shown", "shown", "dismissed"],
    dismiss: ["hidden", "dismissed", "dismissed", "dismissed"],
    leave: ["hidden", "hidden", "hidden", "hidden"],
    blur: ["hidden", "hidden", "hidden", "hidden"],
  };
  it.each(Object.entries(table))("%s", (event, expected) => {
    expect(states.map((state) => tooltipTransition(state, event as TooltipEvent))).toEqual(
      expected,
    );
  });
});

describe("tooltip placement", () => {
  const viewport = { width: 800, height: 600 };
  const anchor = (top: number, left = 100, width = 40, height = 20) => ({
    top,
    bottom: top + height,
    left,
    width,
  });

  it("goes below the anchor, centred, when it fits", () => {
    expect(placeTooltip(anchor(100), { width: 60, height: 24 }, viewport)).toEqual({
      top: 126,
      left: 90,
    });
  });

  it("opens above an anchor near the bottom edge", () => {
    expect(placeTooltip(anchor(560), { width: 60, height: 24 }, viewport).top).toBe(530);
  });

  it("stays below when above would leave the window, then is clamped", () => {
    // Too tall for either side: below is taken since above < 4, then clamped to the top margin.
    expect(placeTooltip(anchor(300), { width: 60, height: 700 }, viewport).top).toBe(4);
  });

  it("is pinned to the left margin when wider than the window, and kept off the right edge", () => {
    expect(placeTooltip(anchor(100), { width: 900, height: 24 }, viewport).left).toBe(4);
    expect(placeTooltip(anchor(100, 780), { width: 60, height: 24 }, viewport).left).toBe(736);
  });
});
