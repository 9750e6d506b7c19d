import {
  cliProgramPath,
  detectPathStyle,
  detectPlatform,
  shortcutModifierOf,
  type PathStyle,
} from "./facts";

const windowsView =
  "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36 Edg/120.0.0.0";
const linuxView =
  "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) QtWebEngine/6.4.2 Chrome/102.0.5005.177 Safari/537.36";
const macView =
  "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)";

describe("platform facts", () => {
  it.each([
    [windowsView, "windows", "windows", "ctrl"],
    ["something WINDOWS something", "windows", "windows", "ctrl"],
    [linuxView, "windows", "posix", "ctrl"],
    [macView, "macos", "posix", "meta"],
    ["", "macos", "posix", "meta"],
    ["MyWindowsApp/1.0", "macos", "posix", "meta"],
    ["Linuxish/2", "macos", "posix", "meta"],
  ])("%j is %s with %s paths and the %s modifier", (agent, platform, style, modifier) => {
    expect(detectPlatform(agent)).toBe(platform);
    expect(detectPathStyle(agent)).toBe(style);
    expect(shortcutModifierOf(detectPlatform(agent))).toBe(modifier);
  });

  it.each<[PathStyle, string, string]>([
    ["windows", "~", "~\\.yut\\app\\yut.exe"],
    ["windows", "C:\\Users\\ana", "C:\\Users\\ana\\.yut\\app\\yut.exe"],
    ["windows", "C:\\Users\\ana\\", "C:\\Users\\ana\\.yut\\app\\yut.exe"],
    ["windows", "C:\\Users\\ana\\/\\", "C:\\Users\\ana\\.yut\\app\\yut.exe"],
    ["posix", "~", "~/.yut/app/yut"],
    ["posix", "/home/ana", "/home/ana/.yut/app/yut"],
    ["posix", "/home/ana//", "/home/ana/.yut/app/yut"],
    ["posix", "/", "/.yut/app/yut"],
  ])("the %s program path under %j is %j", (style, home, path) => {
    expect(cliProgramPath(style, home)).toBe(path);
  });
});
