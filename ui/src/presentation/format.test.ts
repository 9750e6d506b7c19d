import fc from "fast-check";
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
    [1.005, "$1.01", "$1"],
    [999.995, "$1,000.00", "$999"],
    [-0.001, "-$0.00", "-$1"],
    [1234567.891, "$1,234,567.89", "$1,234,567"],
    [1e21, "$1,000,000,000,000,000,000,000.00", "$1,000,000,000,000,000,000,000"],
    [5e-7, "$0.00", "$0"],
    [Infinity, "$∞", "$∞"],
    [NaN, "$NaN", "$NaN"],
  ])("money %d", (amount, money, whole) => {
    expect(formatMoney(amount)).toBe(money);
    expect(formatWholeMoney(amount)).toBe(whole);
  });

  it("writes money as Intl's en-US dollars would", () => {
    const intl = (decimals: number) =>
      new Intl.NumberFormat("en-US", {
        style: "currency",
        currency: "USD",
        minimumFractionDigits: decimals,
        maximumFractionDigits: decimals,
      });
    const [cents, whole] = [intl(2), intl(0)];
    const amounts = fc.oneof(
      fc.double({ noNaN: true }),
      fc.integer({ min: -10_000_000, max: 10_000_000 }).map((n) => n / 1000),
      fc.integer({ min: -100_000, max: 100_000 }).map((n) => n / 200),
    );
    fc.assert(
      fc.property(amounts, (amount) => {
        expect(formatMoney(amount)).toBe(cents.format(amount));
        expect(formatWholeMoney(amount)).toBe(whole.format(Math.floor(amount)));
      }),
      { numRuns: 2000 },
    );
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
