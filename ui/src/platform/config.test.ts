import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { appConfig, buildChannel, channelLabel, releaseChannel } from "./config";
import { DEFAULT_CONSOLE_URL } from "./links";

describe("release channel", () => {
  it.each([
    [["https://updates.test/desktop/alpha/latest.json"], "alpha"],
    [
      ["https://updates.test/desktop/beta/latest.json", "https://x.test/desktop/alpha/latest.json"],
      "beta",
    ],
    [["https://updates.test/a/desktop/nightly/latest.json"], "nightly"],
    [["https://updates.test/desktop/alpha2/latest.json"], null],
    [["https://updates.test/desktop/Alpha/latest.json"], null],
    [["https://updates.test/desktop/al-pha/latest.json"], null],
    [["https://updates.test/desktop//latest.json"], null],
    [["https://updates.test/desktop/alpha/latest.json?x=1"], null],
    [["https://updates.test/releases/alpha/latest.json"], null],
    [[], null],
  ])("%j gives %j", (endpoints, channel) => {
    expect(releaseChannel(endpoints)).toBe(channel);
  });

  it("shows the channel with its first letter upper-cased", () => {
    expect(channelLabel("alpha")).toBe("Alpha");
    expect(releaseChannel(appConfig.updater.endpoints)).toBe("alpha");
    expect(buildChannel).toBe("Alpha");
  });
});

describe("configuration copy", () => {
  const build = readFileSync(resolve(__dirname, "../../../CMakeLists.txt"), "utf8");

  it("names the same release endpoint as the shell's build setting", () => {
    const endpoint = /set\(YUT_UPDATE_ENDPOINT "([^"]*)"/.exec(build)?.[1];
    expect(appConfig.updater.endpoints).toEqual([endpoint]);
  });

  it("names the same default console as the shell's build setting", () => {
    expect(/set\(YUT_CONSOLE_URL "([^"]*)"/.exec(build)?.[1]).toBe(DEFAULT_CONSOLE_URL);
  });
});
