import { doctorProblems, railBalance } from "./rail";
import {
  initialRailLayout,
  railCollapsed,
  railLayoutReducer,
  type RailEvent,
  type RailLayout,
} from "./railLayout";
import { installScrollMarker } from "./scrollMarker";
import { railShortcutText, shortcutFor, type KeyPress } from "./shortcuts";
import { account } from "../state/testing";

describe("rail layout", () => {
  const run = (layout: RailLayout, ...events: RailEvent[]) =>
    events.reduce(railLayoutReducer, layout);

  it("a narrow window starts collapsed whatever is stored; expanding is not remembered", () => {
    const start = initialRailLayout("expanded", 900);
    expect(railCollapsed(start)).toBe(true);
    const expanded = run(start, { type: "toggled" });
    expect(railCollapsed(expanded)).toBe(false);
    expect(expanded.preference).toBe("expanded");
    expect(expanded.override).toBe("expanded");
  });

  it("crossing the line clears the choice made while narrow and shows the preference", () => {
    const start = initialRailLayout("collapsed", 900);
    const widened = run(start, { type: "toggled" }, { type: "resized", width: 1200 });
    expect(widened.override).toBeNull();
    expect(railCollapsed(widened)).toBe(true);
    const narrowedAgain = run(initialRailLayout(null, 1200), { type: "resized", width: 959 });
    expect(railCollapsed(narrowedAgain)).toBe(true);
  });

  it("a resize that does not cross the line changes nothing", () => {
    const start = run(initialRailLayout(null, 900), { type: "toggled" });
    expect(run(start, { type: "resized", width: 940 })).toBe(start);
  });

  it("toggling while wide changes the preference", () => {
    const toggled = run(initialRailLayout("expanded", 1040), { type: "toggled" });
    expect(toggled.preference).toBe("collapsed");
    expect(railCollapsed(toggled)).toBe(true);
  });

  it.each([
    ["collapsed", 960, true],
    ["bogus", 960, false],
    [null, Number.NaN, false],
    [null, undefined, false],
  ] as const)("stored %s at width %s: collapsed %s", (stored, width, collapsed) => {
    expect(railCollapsed(initialRailLayout(stored, width))).toBe(collapsed);
  });
});

describe("shortcuts", () => {
  const press = (key: string, mods: Partial<KeyPress> = {}): KeyPress => ({
    key,
    ctrlKey: false,
    metaKey: false,
    altKey: false,
    shiftKey: false,
    ...mods,
  });
  const windows = { modifier: "ctrl" as const, settingsOpen: true, overlayOpen: false };

  it.each([
    ["Ctrl+\\", press("\\", { ctrlKey: true }), windows, "toggle-rail"],
    ["Ctrl+Shift+\\", press("\\", { ctrlKey: true, shiftKey: true }), windows, null],
    ["Ctrl+Alt+\\", press("\\", { ctrlKey: true, altKey: true }), windows, null],
    ["Ctrl+Meta+\\", press("\\", { ctrlKey: true, metaKey: true }), windows, null],
    ["Meta+\\ on Windows", press("\\", { metaKey: true }), windows, null],
    [
      "Cmd+\\ on macOS",
      press("\\", { metaKey: true }),
      { ...windows, modifier: "meta" },
      "toggle-rail",
    ],
    ["Ctrl+K", press("k", { ctrlKey: true }), windows, null],
    ["Escape in settings", press("Escape"), windows, "close-settings"],
    ["Escape over a dialog", press("Escape"), { ...windows, overlayOpen: true }, null],
    ["Escape outside settings", press("Escape"), { ...windows, settingsOpen: false }, null],
    ["Ctrl+Escape", press("Escape", { ctrlKey: true }), windows, null],
  ] as const)("%s", (_name, key, context, expected) => {
    expect(shortcutFor(key, context)).toBe(expected);
  });

  it("writes the rail's shortcut for each platform", () => {
    expect(railShortcutText("ctrl")).toBe("Ctrl+\\");
    expect(railShortcutText("meta")).toBe("⌘\\");
  });
});

describe("rail footer", () => {
  it("counts the checks that did not pass, nothing without a report", () => {
    const check = (status: string) => ({ id: status, group: "tools", status, message: "" });
    expect(doctorProblems(undefined)).toBeUndefined();
    expect(
      doctorProblems({ checks: [check("warn"), check("fail"), check("fail"), check("ok")] }),
    ).toBe(3);
    expect(doctorProblems({ checks: [check("ok")] })).toBe(0);
  });

  it("shows a balance only when signed in and known", () => {
    expect(railBalance(null)).toBeNull();
    expect(railBalance(account({ balance: null, keyAvailable: null }))).toBeNull();
    expect(railBalance(account({ balance: 12.99 }))).toBe(12.99);
  });
});

describe("scroll marker", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("marks each scrolled element until 800 ms after its own last scroll", () => {
    document.body.innerHTML = '<div id="a"></div><div id="b"></div>';
    const stop = installScrollMarker(document);
    const a = document.getElementById("a")!;
    const b = document.getElementById("b")!;
    a.dispatchEvent(new Event("scroll"));
    vi.advanceTimersByTime(500);
    a.dispatchEvent(new Event("scroll"));
    b.dispatchEvent(new Event("scroll"));
    vi.advanceTimersByTime(799);
    expect(a).toHaveClass("is-scrolling");
    vi.advanceTimersByTime(1);
    expect(a).not.toHaveClass("is-scrolling");
    expect(b).not.toHaveClass("is-scrolling");
    document.dispatchEvent(new Event("scroll"));
    expect(document.documentElement).toHaveClass("is-scrolling");
    stop();
  });
});
