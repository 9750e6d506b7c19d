import {
  cutValue,
  displayPath,
  fileName,
  formatDuration,
  formatMoney,
  formatRate,
  formatWholeMoney,
  lastSegment,
  relativeTime,
} from "./format";

describe("formats", () => {
  it.each([
    [1234.5, "$1,234.50", "$1,234"],
    [0.5, "$0.50", "$0"],
    [12.99, "$12.99", "$12"],
    [0, "$0.00", "$0"],
  ])("money %d", (amount, money, whole) => {
    expect(formatMoney(amount)).toBe(money);
    expect(formatWholeMoney(amount)).toBe(whole);
  });

  it.each([
    [-5_000, { key: "time.justNow" }],
    [59_999, { key: "time.justNow" }],
    [60_000, { key: "time.minutes", params: { count: 1 } }],
    [3_599_999, { key: "time.minutes", params: { count: 59 } }],
    [3_600_000, { key: "time.hours", params: { count: 1 } }],
    [86_399_999, { key: "time.hours", params: { count: 23 } }],
    [86_400_000, { key: "time.yesterday" }],
    [172_799_999, { key: "time.yesterday" }],
    [172_800_000, { key: "time.days", params: { count: 2 } }],
  ])("relative time after %d ms", (elapsed, ref) => {
    expect(relativeTime(1_000_000_000_000 - elapsed, 1_000_000_000_000)).toEqual(ref);
  });

  it.each([
    ["/home/ann/proj/", "proj", ""],
    ["C:\\Users\\ann\\proj", "proj", "proj"],
    ["/home/ann/config.toml", "config.toml", "config.toml"],
    ["/", "/", ""],
    ["", "", ""],
  ])("segments of %s", (path, last, file) => {
    expect(lastSegment(path)).toBe(last);
    expect(fileName(path)).toBe(file);
  });

  it.each([
    ["C:\\Users\\ann\\proj", "~\\proj"],
    ["C:\\Users\\ann", "~"],
    ["C:\\Users", "C:\\Users"],
    ["/Users/ann/proj", "~/proj"],
    ["/home/ann", "~"],
    ["/home/", "/home/"],
    ["/opt/home/ann", "/opt/home/ann"],
    ["/homestead/x", "/homestead/x"],
  ])("display path %s", (path, shown) => {
    expect(displayPath(path)).toBe(shown);
  });

  it.each([
    [999.4, "999 ms"],
    [999.6, "1.0 s"],
    [1_500, "1.5 s"],
    [0, "0 ms"],
  ])("duration %d", (ms, text) => {
    expect(formatDuration(ms)).toBe(text);
  });

  it.each([
    [7.54, "7.5 tok/s"],
    [9.96, "10.0 tok/s"],
    [42.4, "42 tok/s"],
  ])("rate %d", (rate, text) => {
    expect(formatRate(rate)).toBe(text);
  });

  it("cuts values longer than 64 characters to 63 and an ellipsis", () => {
    const long = "x".repeat(65);
    expect(cutValue("x".repeat(64))).toBe("x".repeat(64));
    expect(cutValue(long)).toBe(`${"x".repeat(63)}…`);
    expect(Array.from(cutValue("😀".repeat(70)))).toHaveLength(64);
  });
});
