import type { UpdateState } from "../state/update";
import { releaseNotes } from "./releaseNotes";
import { updateSection } from "./updateSection";

const release = { version: "0.5.0", notes: "## 中文\n修复\n\nEnglish:\nFixes\r\nMore" };

describe("release notes", () => {
  it.each<[string, string | null, "zh" | "en", string | null]>([
    ["no notes", null, "en", null],
    ["blank notes", "  \n ", "en", null],
    ["the English section", release.notes, "en", "Fixes\nMore"],
    ["the Chinese section", release.notes, "zh", "修复"],
    ["headings in other forms", "# 简体中文：\n一\n### en\ntwo", "en", "two"],
    ["one section only, whole", "## English\nFixes", "en", "## English\nFixes"],
    [
      "text before the first heading, whole",
      "Intro\n## 中文\n一\n## English\ntwo",
      "en",
      "Intro\n## 中文\n一\n## English\ntwo",
    ],
    ["a heading twice, whole", "zh\n一\nen\ntwo\nen\nthree", "en", "zh\n一\nen\ntwo\nen\nthree"],
    ["an empty section, whole", "zh\nen\ntwo", "en", "zh\nen\ntwo"],
  ])("%s", (_, notes, language, shown) => {
    expect(releaseNotes(notes, language)).toBe(shown);
  });
});

describe("the update row", () => {
  it.each<[UpdateState, string, string, string | null, Partial<ReturnType<typeof updateSection>>]>([
    [{ status: "idle" }, "update.status.idle", "update.check", "check", { icon: "refresh" }],
    [
      { status: "checking", manual: true },
      "update.status.checking",
      "update.checking",
      null,
      { busy: true, icon: null },
    ],
    [{ status: "up-to-date" }, "update.status.current", "update.check", "check", {}],
    [
      { status: "available", release },
      "update.status.available",
      "update.install",
      "install",
      { primary: true, notes: "Fixes\nMore", icon: "download" },
    ],
    [
      { status: "downloading", release, received: 512, total: 1024 },
      "update.status.downloading",
      "update.downloading.percent",
      null,
      { busy: true, percent: 50 },
    ],
    [
      { status: "ready", release },
      "update.status.ready",
      "update.relaunch",
      "relaunch",
      { primary: true, icon: "power" },
    ],
    [
      { status: "failed", stage: "check", error: "offline", release: null },
      "update.status.checkFailed",
      "update.check",
      "check",
      { primary: false, error: "offline", notes: null },
    ],
    [
      { status: "failed", stage: "download", error: "bad signature", release },
      "update.status.downloadFailed",
      "update.retry",
      "install",
      { primary: true, error: "bad signature" },
    ],
    [
      { status: "failed", stage: "relaunch", error: "no", release },
      "update.status.relaunchFailed",
      "update.relaunch",
      "relaunch",
      { primary: true },
    ],
  ])("%o", (state, status, button, action, rest) => {
    const row = updateSection(state, "en");
    expect(row.status.key).toBe(status);
    expect(row.button.key).toBe(button);
    expect(row.action).toBe(action);
    expect(row).toMatchObject(rest);
  });

  it("shows megabytes with one decimal while the size is unknown", () => {
    const row = updateSection(
      { status: "downloading", release, received: 3_670_016, total: null },
      "en",
    );
    expect(row.button).toEqual({ key: "update.downloading.bytes", params: { megabytes: "3.5" } });
    expect(row.percent).toBeNull();
  });
});
