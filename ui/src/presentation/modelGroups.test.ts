import { groupModels, modelFamily } from "./modelGroups";

describe("model families", () => {
  it.each([
    ["claude-sonnet-4-5", "claude"],
    ["Claude-Opus-4", "claude"],
    ["GPT-5-codex", "gpt"],
    ["gemini-2.5-pro", "gemini"],
    ["deepseek-chat", "deepseek"],
    ["claude", "other"],
    ["claudex-1", "other"],
    ["gpt5", "other"],
    ["my-claude-sonnet", "other"],
    ["kimi-k2", "other"],
    ["", "other"],
  ])("%s belongs to %s", (id, family) => {
    expect(modelFamily(id)).toBe(family);
  });
});

describe("grouping and search", () => {
  const list = [
    "kimi-k2",
    "gpt-5",
    "claude-opus-4",
    "deepseek-chat",
    "gemini-2.5-pro",
    "claude-sonnet-4-5",
    "gpt-5",
    "GPT-4.1-mini",
  ];

  it.each([
    [
      "",
      [
        ["claude", ["claude-opus-4", "claude-sonnet-4-5"]],
        ["gpt", ["gpt-5", "GPT-4.1-mini"]],
        ["gemini", ["gemini-2.5-pro"]],
        ["deepseek", ["deepseek-chat"]],
        ["other", ["kimi-k2"]],
      ],
    ],
    ["   ", "all"],
    ["  Sonnet ", [["claude", ["claude-sonnet-4-5"]]]],
    ["gpt-4", [["gpt", ["GPT-4.1-mini"]]]],
    ["-k", [["other", ["kimi-k2"]]]],
    [
      "-4",
      [
        ["claude", ["claude-opus-4", "claude-sonnet-4-5"]],
        ["gpt", ["GPT-4.1-mini"]],
      ],
    ],
    ["nothing", []],
  ])("query %j", (query, expected) => {
    const groups = groupModels(list, query).map((group) => [group.family, group.models]);
    expect(groups).toEqual(
      expected === "all"
        ? groupModels(list, "").map((group) => [group.family, group.models])
        : expected,
    );
  });

  it("keeps every id once, in the list's order inside its family", () => {
    expect(groupModels(["gpt-b", "gpt-a", "gpt-b"], "")).toEqual([
      { family: "gpt", models: ["gpt-b", "gpt-a"] },
    ]);
    expect(groupModels([], "")).toEqual([]);
  });
});
