import { fillPlaceholders, lookupIn, lookupMessage, lookupRef, pluralKey } from "./lookup";

describe("fillPlaceholders", () => {
  it.each<[string, Record<string, string | number> | undefined, string]>([
    ["{count} sessions", { count: 3 }, "3 sessions"],
    ["{count} sessions", undefined, "{count} sessions"],
    ["{count} sessions", {}, "{count} sessions"],
    ["{a} and {a}", { a: "x" }, "x and x"],
    ["{a_1}{B2}", { a_1: 1, B2: 2 }, "12"],
    ["{price}", { price: 0.5 }, "0.5"],
    ["{big}", { big: 1234567 }, "1234567"],
    ["{name}", { name: "{other}", other: "no" }, "{other}"],
    ["{ name } {na-me} {}", { name: "x" }, "{ name } {na-me} {}"],
    ["{missing} {name}", { name: "Codex", unused: "u" }, "{missing} Codex"],
    ["{toString}", {}, "{toString}"],
  ])("%s with %j gives %s", (template, params, expected) => {
    expect(fillPlaceholders(template, params)).toBe(expected);
  });
});

describe("pluralKey", () => {
  it.each([
    [0, "main.delete.action.other"],
    [1, "main.delete.action.one"],
    [2, "main.delete.action.other"],
    [1.5, "main.delete.action.other"],
  ])("count %d gives %s", (count, key) => {
    expect(pluralKey("main.delete.action", count)).toBe(key);
  });
});

describe("lookupIn", () => {
  it.each<[string, "zh" | "en", "windows" | "macos", Record<string, string | number>, string]>([
    ["rail.settings.hint", "en", "windows", {}, "Settings"],
    ["rail.settings.hint", "en", "macos", {}, "Settings (⌘,)"],
    ["rail.settings.hint", "zh", "windows", {}, "设置"],
    ["rail.settings.hint", "zh", "macos", {}, "设置（⌘,）"],
    ["main.more.reveal", "en", "windows", {}, "Show config in File Explorer"],
    ["main.more.reveal", "zh", "macos", {}, "在访达中显示配置"],
    ["settings.terminal.value", "en", "windows", {}, "Command Prompt"],
    ["action.retry", "en", "windows", {}, "Retry"],
    ["action.retry", "zh", "macos", {}, "重试"],
    ["error.yut", "zh", "windows", { message: "坏了", code: "YUT_X" }, "坏了（YUT_X）"],
    ["time.minutes", "en", "windows", { count: 5 }, "5 min ago"],
    [pluralKey("main.delete.action", 1), "en", "windows", { count: 1 }, "Delete 1 session"],
    [pluralKey("main.delete.action", 4), "en", "windows", { count: 4 }, "Delete 4 sessions"],
    ["no.such.key", "en", "windows", {}, "no.such.key"],
    ["constructor", "en", "windows", {}, "constructor"],
  ])("%s in %s on %s", (key, language, platform, params, expected) => {
    expect(lookupIn(language, platform, key, params)).toBe(expected);
  });

  it("fills placeholders in a Windows variant", () => {
    expect(lookupIn("en", "windows", "signout.done.body")).toMatch(/Windows Settings\.$/);
    expect(lookupIn("en", "macos", "signout.done.body")).toMatch(/move it to the Trash\.$/);
  });
});

describe("lookupMessage", () => {
  // Until the start-up code sets the page's locale, English on Windows.
  it("reads the page's language and the window's platform", () => {
    expect(lookupMessage("action.cancel")).toBe("Cancel");
    expect(lookupRef({ key: "tip.openApp", params: { name: "Codex" } })).toBe("Open Codex");
    expect(lookupMessage("rail.settings.hint")).toBe("Settings");
  });
});
