import type { AgentConfig, FieldOption, PreferenceField, Preview } from "../client/records";
import { AGENT_IDS } from "../messages/families";
import { hasMessage, lookupMessage } from "../messages/lookup";
import {
  configGroups,
  configNote,
  configSummary,
  conflictText,
  hasPendingUpdate,
  optionLabel,
  optionUnsupported,
  outdatedValue,
  preferenceLock,
  resolvedNote,
} from "./config";
import { intentDialog, offersUndo, standbyCopyFor, switchPoints, copyFor } from "./copy";
import { changesModel, whatHappensHeadline } from "./preview";
import { agentConfig } from "../state/testing";

const purpose = { text: "why" };

const config = agentConfig;

const item = (key: string, group: AgentConfig["items"][number]["group"]) => ({
  key,
  value: "v",
  current: null,
  group,
  purpose,
});

describe("configuration", () => {
  it("groups items in group order, keeping their order and leaving out empty groups", () => {
    const items = [item("m", "model"), item("g", "gateway"), item("m2", "model")];
    expect(configGroups(items).map((g) => [g.group, g.items.map((i) => i.key)])).toEqual([
      ["gateway", ["g"]],
      ["model", ["m", "m2"]],
    ]);
  });

  it.each([
    [
      { state: "file-gone" },
      "config.summary.fileGone",
      { file: "config.toml" },
      "config.summary.note.fileGone",
    ],
    [
      { state: "unreadable" },
      "config.summary.unreadable",
      { file: "config.toml" },
      "config.summary.note.unreadable",
    ],
    [
      {
        items: [item("a", "key")],
        ownedFiles: [{ path: "/x", purpose, exists: true }],
        kept: ["k"],
      },
      "config.summary.itemsOwned",
      { file: "config.toml", count: 1, owned: 1 },
      "config.summary.note.kept",
    ],
    [
      { state: "edited", outdated: {}, changes: [{ key: "k", written: "a", wanted: "b" }] },
      "config.summary.items",
      { file: "config.toml", count: 0 },
      "config.summary.note.outdated",
    ],
    [
      { state: "edited", outdated: {} },
      "config.summary.items",
      { file: "config.toml", count: 0 },
      "config.summary.note.edited",
    ],
    [{}, "config.summary.items", { file: "config.toml", count: 0 }, "config.summary.note.intact"],
  ] as const)("summary and note of %o", (fields, summary, params, note) => {
    const shown = config(fields as Partial<AgentConfig>);
    expect(configSummary(shown)).toEqual({ key: summary, params });
    expect(configNote(shown).key).toBe(note);
  });

  it.each([
    [{ outdated: null, changes: [{ key: "k", written: null, wanted: "v" }] }, false],
    [{ outdated: {}, models: { added: [], removed: [] } }, false],
    [{ outdated: {}, models: { added: [], removed: ["m"] } }, true],
    [{ outdated: {}, changes: [{ key: "k", written: null, wanted: "v" }] }, true],
  ])("pending update %o", (fields, pending) => {
    expect(hasPendingUpdate(config(fields as Partial<AgentConfig>))).toBe(pending);
  });

  it("shows outdated values", () => {
    expect(outdatedValue(null)).toBe(lookupMessage("config.outdated.empty"));
    expect(outdatedValue("")).toBe('""');
    expect(outdatedValue("y".repeat(70))).toHaveLength(64);
  });
});

describe("preferences", () => {
  const option = (value: string, fields: Partial<FieldOption> = {}): FieldOption => ({
    value,
    label: value.toUpperCase(),
    supported: true,
    reason: null,
    note: null,
    risk: "low",
    ...fields,
  });
  const field = (fields: Partial<PreferenceField>): PreferenceField => ({
    key: "effort",
    label: "Effort",
    description: "",
    applies: "immediate",
    value: "default",
    resolved: "medium",
    editable: true,
    reason: null,
    options: [option("default"), option("high")],
    ...fields,
  });

  it.each([
    [
      "a default resolving to a named value",
      field({}),
      lookupMessage("config.prefs.resolved", { value: "medium" }),
    ],
    ["a default resolving to on", field({ resolved: "on" }), undefined],
    ["no resolved value", field({ resolved: null }), undefined],
    ["a value other than default", field({ value: "high" }), undefined],
    [
      "a current option with a note",
      field({ options: [option("default", { note: "n" })] }),
      undefined,
    ],
    ["no current option", field({ options: [] }), undefined],
  ])("resolved note for %s", (_name, shown, note) => {
    expect(resolvedNote(shown)).toBe(note);
  });

  it("labels risky options and tells unsupported ones", () => {
    expect(optionLabel(option("max", { risk: "high" }))).toBe(
      `MAX (${lookupMessage("config.prefs.highRisk")})`,
    );
    expect(optionUnsupported(option("x", { supported: false }))).toBe(true);
    expect(optionUnsupported(option("custom", { supported: false }))).toBe(false);
    expect(optionUnsupported(undefined)).toBe(false);
  });

  it("joins conflicts with and without reasons", () => {
    expect(
      conflictText([
        { label: "A", value: "1", reason: { text: "too slow" } },
        { label: "B", value: "2", reason: null },
      ]),
    ).toBe(
      [
        lookupMessage("config.prefs.conflict.item", { label: "A", value: "1", reason: "too slow" }),
        lookupMessage("config.prefs.conflict.itemPlain", { label: "B", value: "2" }),
      ].join(lookupMessage("config.prefs.conflict.separator")),
    );
  });

  it.each([
    ["connected", undefined],
    ["outdated", "config.prefs.locked.outdated"],
    ["broken-file", "config.prefs.locked.broken"],
    ["overridden", "config.prefs.locked.overridden"],
    ["standby", undefined],
  ] as const)("lock under %s", (connection, lock) => {
    expect(preferenceLock(connection)).toBe(lock);
  });
});

describe("preview", () => {
  const preview = (fields: Partial<Preview> = {}): Preview => ({
    file: "/home/ann/.claude/settings.json",
    exists: true,
    replaces: [],
    writes: [],
    ownedFiles: [],
    ...fields,
  });

  it("yields only the headline when nothing changes", () => {
    expect(changesModel(preview())).toEqual({
      headline: { key: "main.changes.modify", params: { file: "~/.claude/settings.json" } },
      sections: [],
    });
  });

  it("builds the sections in order with shown and full values", () => {
    const model = changesModel(
      preview({
        exists: false,
        writes: [{ key: "k", value: "", group: "key", purpose }],
        replaces: [{ key: "url", value: "u".repeat(80), group: "gateway", purpose }],
        ownedFiles: [{ path: "/home/ann/.claude/helper.sh", group: "key", purpose }],
      }),
    );
    expect(model.headline.key).toBe("main.changes.create");
    expect(model.sections.map((s) => [s.id, s.warning, s.title])).toEqual([
      ["replaces", true, { key: "main.changes.replaces", params: { count: 1 } }],
      ["writes", false, { key: "main.changes.writes", params: { count: 1 } }],
      ["owned", false, { key: "main.changes.owned" }],
    ]);
    expect(model.sections[0]!.rows[0]).toMatchObject({
      value: `${"u".repeat(63)}…`,
      full: "u".repeat(80),
    });
    expect(model.sections[1]!.rows[0]!.value).toBe('""');
    expect(model.sections[2]!.rows[0]).toMatchObject({ key: null, value: "~/.claude/helper.sh" });
  });

  it.each([
    [true, 0, "main.whatHappens.headline.modify"],
    [true, 2, "main.whatHappens.headline.modifyOwned"],
    [false, 0, "main.whatHappens.headline.create"],
    [false, 1, "main.whatHappens.headline.createOwned"],
  ])("headline when the file exists: %s, owned: %d", (exists, owned, key) => {
    const ownedFiles = Array.from({ length: owned }, () => ({
      path: "/p",
      group: "key" as const,
      purpose,
    }));
    expect(whatHappensHeadline(preview({ exists, ownedFiles }), copyFor("codex").headline)).toEqual(
      {
        key,
        params: { file: "settings.json", count: 0, owned, files: owned + 1 },
      },
    );
  });
});

describe("copy", () => {
  const agent = (
    id: string,
    confirms = { connect: true, disconnect: true },
    restartRequired = false,
  ) => ({
    id,
    confirms,
    restartRequired,
  });

  it("uses the agent's own entries or the generic one", () => {
    expect(copyFor("codex")).toMatchObject({
      intro: "main.intro.connectable",
      modelNote: "main.modelPicker.note.codex",
      whatHappens: [
        { icon: "clock", title: "main.whatHappens.codex.1.title" },
        { icon: "unplug", body: "main.whatHappens.codex.2.body" },
      ],
    });
    expect(copyFor("workbuddy").headline.createOwned).toBe(
      "main.whatHappens.workbuddy.headline.create",
    );
    expect(copyFor("toString")).toBe(copyFor("grok"));
    expect(standbyCopyFor("grok").switched).toBe("main.toast.ownSwitched.generic");
  });

  it.each([
    ["update without restart", agent("claude-code"), "update", undefined],
    [
      "update with restart",
      agent("claude-code", undefined, true),
      "update",
      "main.dialog.claude-code.connect",
    ],
    ["repair", agent("claude-code"), "repair", "main.dialog.claude-code.connect"],
    [
      "no confirmation",
      agent("claude-code", { connect: false, disconnect: true }),
      "connect",
      undefined,
    ],
    ["codex connect (generic)", agent("codex"), "takeover", "main.dialog.generic.connect"],
    ["codex disconnect", agent("codex"), "disconnect", "main.dialog.codex.disconnect"],
    [
      "workbuddy disconnect (generic)",
      agent("workbuddy"),
      "disconnect",
      "main.dialog.generic.disconnect",
    ],
  ] as const)("dialog for %s", (_name, who, intent, prefix) => {
    expect(intentDialog(who, intent)?.title).toBe(
      prefix === undefined ? undefined : `${prefix}.title`,
    );
  });

  it("marks the warning point and keeps the footnote", () => {
    const dialog = intentDialog(agent("codex"), "disconnect")!;
    expect(dialog.points.map((p) => p.warning)).toEqual([false, false, true]);
    expect(dialog.footnote).toBe("main.dialog.codex.disconnect.footnote");
    expect(intentDialog(agent("claude-code"), "disconnect")!.points).toHaveLength(2);
  });

  it("offers Undo only for unconfirmed connect and disconnect", () => {
    const plain = agent("grok", { connect: false, disconnect: true });
    expect(offersUndo(plain, "connect")).toBe(true);
    expect(offersUndo(plain, "disconnect")).toBe(false);
    expect(offersUndo(plain, "repair")).toBe(false);
  });

  it("chooses the switch points", () => {
    expect(switchPoints(agent("claude-code"), "own")).toEqual(["own.claude-code", "sessions"]);
    expect(switchPoints(agent("x", undefined, true), null)).toEqual(["app"]);
    expect(switchPoints(agent("x"), null)).toEqual(["sessions"]);
  });

  it("builds only keys that exist, for every agent and intent", () => {
    const keys: string[] = [];
    for (const id of [...AGENT_IDS, "generic"]) {
      const copy = copyFor(id);
      const standby = standbyCopyFor(id);
      keys.push(
        copy.intro,
        copy.ownNote,
        copy.gatewayNote,
        copy.summary,
        ...Object.values(copy.headline),
      );
      keys.push(...copy.whatHappens.flatMap((point) => [point.title, point.body]));
      if (copy.footnote) keys.push(copy.footnote);
      if (copy.modelNote) keys.push(copy.modelNote);
      keys.push(standby.ownNote, standby.gatewayNote, standby.switched);
      for (const intent of ["connect", "disconnect"] as const) {
        const dialog = intentDialog(agent(id), intent)!;
        keys.push(dialog.title, dialog.description, dialog.confirm);
        keys.push(...dialog.points.flatMap((point) => [point.title, point.body]));
        if (dialog.footnote) keys.push(dialog.footnote);
      }
    }
    expect(keys.filter((key) => !hasMessage(key))).toEqual([]);
  });
});
