import { describe, expect, it } from "vitest";
import type { FieldOption, PreferenceField } from "../client/records";
import { lookupRef } from "../messages/lookup";
import type { SessionItem } from "../presentation/sessions";
import {
  canPick,
  chooseOption,
  liveSelection,
  pickerOptions,
  preferenceRow,
  sessionControl,
} from "./configRules";

const option = (value: string, fields: Partial<FieldOption> = {}): FieldOption => ({
  value,
  label: value,
  supported: true,
  reason: null,
  note: null,
  risk: "normal",
  ...fields,
});

function field(fields: Partial<PreferenceField> = {}): PreferenceField {
  return {
    key: "approval",
    label: "Approval",
    description: "When to ask",
    applies: "immediate",
    value: "ask",
    resolved: null,
    editable: true,
    reason: null,
    options: [
      option("ask"),
      option("never", { label: "Never ask", risk: "high" }),
      option("old", { supported: false }),
      option("custom", { supported: false }),
    ],
    ...fields,
  };
}

describe("preference row", () => {
  it.each<[string, Partial<PreferenceField>, string[]]>([
    ["a plain current option", {}, []],
    ["a high-risk current option", { value: "never" }, ["config.prefs.highRisk"]],
    ["an unsupported current option", { value: "old" }, ["config.prefs.unsupported"]],
    ["an unsupported custom value", { value: "custom" }, []],
  ])("%s", (_name, fields, chips) => {
    expect(preferenceRow(field(fields), undefined, false).chips).toEqual(chips);
  });

  it("marks high-risk options and lets only the current unsupported option stay chosen", () => {
    const row = preferenceRow(field({ value: "old" }), undefined, false);
    expect(row.options.map((one) => [one.label, one.disabled])).toEqual([
      ["ask", false],
      ["Never ask (High risk)", false],
      ["old", false],
      ["custom", true],
    ]);
    expect(row.detail).toBe("When to ask · Takes effect immediately");
  });

  it("says why it cannot be changed: the lock, the field's reason, the option's reason or note", () => {
    const locked = preferenceRow(field(), "config.prefs.locked.outdated", false);
    expect(locked).toMatchObject({
      disabled: true,
      note: "Update the connection settings before changing preferences.",
    });
    expect(
      preferenceRow(field({ editable: false, reason: { text: "Managed" } }), undefined, false),
    ).toMatchObject({ disabled: true, note: "Managed" });
    const why = field({
      value: "old",
      options: [option("old", { supported: false, reason: { text: "Too old" }, note: "n" })],
    });
    expect(preferenceRow(why, undefined, false).note).toBe("Too old");
    const noted = field({ options: [option("ask", { note: "Asks every time" })] });
    expect(preferenceRow(noted, undefined, true)).toMatchObject({
      disabled: true,
      note: "Asks every time",
    });
  });

  it("asks before a high-risk option, sets any other at once, and ignores the current one", () => {
    expect(chooseOption(field(), "never").kind).toBe("confirm");
    expect(chooseOption(field(), "old").kind).toBe("set");
    expect(chooseOption(field(), "ask").kind).toBe("none");
  });
});

describe("session control", () => {
  const item = (next: SessionItem["next"]): SessionItem => ({
    id: "s",
    title: null,
    at: null,
    branch: null,
    next,
  });
  const shown = (control: ReturnType<typeof sessionControl>) => [
    control.button === null ? null : lookupRef(control.button.label),
    control.note === null ? null : lookupRef(control.note),
  ];

  it.each<[SessionItem["next"], string | null, (string | null)[]]>([
    [{ kind: "resume" }, null, ["Continue this session", null]],
    [{ kind: "fork", line: "yut" }, "Relay", ["Continue on Relay", "Continues in a new copy"]],
    [{ kind: "fork", line: "yut" }, null, ["Continue on YutAI", "Continues in a new copy"]],
    [
      { kind: "fork", line: "own" },
      "Relay",
      ["Continue on Original settings", "Continues in a new copy"],
    ],
    [{ kind: "none", reason: "missing-dir" }, null, [null, "The folder no longer exists"]],
  ])("%o on route %s", (next, route, expected) => {
    expect(shown(sessionControl(item(next), route))).toEqual(expected);
  });
});

describe("model picker", () => {
  it("offers distinct ids, marks the current one, and enables picking only another", () => {
    const options = pickerOptions(["gpt-5", "claude-4", "gpt-5"], "gpt-5");
    expect(options).toEqual([
      { id: "gpt-5", current: true },
      { id: "claude-4", current: false },
    ]);
    expect(canPick(liveSelection(options, "gpt-5"), "gpt-5")).toBe(false);
    expect(canPick(liveSelection(options, "claude-4"), "gpt-5")).toBe(true);
    expect(liveSelection(options, "gone")).toBeNull();
    expect(canPick(liveSelection([], "claude-4"), "gpt-5")).toBe(false);
  });
});
