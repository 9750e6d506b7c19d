import { readFileSync } from "node:fs";
import { join } from "node:path";

const read = (name: string) => readFileSync(join(__dirname, name), "utf8");

/** The custom properties declared in the first rule whose selector is exactly `selector`. */
function tokens(css: string, selector: string): Map<string, string> {
  const start = css.indexOf(`${selector} {`);
  const body = css.slice(start, css.indexOf("\n}", start));
  const found = new Map<string, string>();
  for (const match of body.matchAll(/(--[\w-]+):\s*([^;]+);/g)) {
    found.set(match[1]!, match[2]!.replace(/\s+/g, " ").trim());
  }
  return found;
}

describe("themes", () => {
  const css = read("tokens.css");
  const light = tokens(css, ":root");
  const dark = tokens(css, ':root[data-theme="dark"]');

  it("the dark theme gives every colour a value of its own, except the dialog backdrop", () => {
    const colours = [...light.keys()].filter((name) => name.startsWith("--color-"));
    expect(colours.length).toBeGreaterThan(30);
    const same = colours.filter((name) => dark.get(name) === light.get(name));
    expect(same).toEqual(["--color-backdrop"]);
    expect([...dark.keys()].filter((name) => !light.has(name))).toEqual([]);
  });

  it("inverts the tooltip", () => {
    // Light text on a dark tip in the light theme, and the other way round in the dark one.
    expect(light.get("--color-tooltip-surface")).toBe(light.get("--color-text"));
    expect(dark.get("--color-tooltip-surface")).toBe(dark.get("--color-text"));
    expect(dark.get("--color-tooltip-text")).toBe(light.get("--color-tooltip-surface"));
  });

  it("drops the title-bar inset on Windows", () => {
    expect(light.get("--titlebar-inset")).toBe("28px");
    expect(tokens(css, ':root[data-platform="windows"]').get("--titlebar-inset")).toBe("0px");
    expect(read("main.css")).toMatch(/\.rail__top \{[^}]*padding: var\(--titlebar-inset\)/);
  });
});
