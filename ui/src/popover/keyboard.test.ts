import { popoverKeyCommand } from "./keyboard";

describe("keys in the popover", () => {
  it.each([
    ["Escape", 5, 2, true, { type: "collapse" }],
    ["Escape", 5, 2, false, { type: "hide" }],
    ["Escape", 0, -1, false, { type: "hide" }],
    ["ArrowDown", 5, 2, false, { type: "focus", index: 3 }],
    ["ArrowDown", 5, 4, false, { type: "focus", index: 0 }],
    ["ArrowDown", 5, -1, false, { type: "focus", index: 0 }],
    ["ArrowUp", 5, 0, false, { type: "focus", index: 4 }],
    ["ArrowUp", 5, -1, false, { type: "focus", index: 4 }],
    ["ArrowUp", 5, 9, false, { type: "focus", index: 4 }],
    ["Home", 5, 3, false, { type: "focus", index: 0 }],
    ["End", 5, 1, false, { type: "focus", index: 4 }],
    ["ArrowDown", 0, -1, false, null],
    ["End", 0, -1, false, null],
    ["Enter", 5, 1, false, null],
  ] as const)("%s with %i elements at %i (expanded %s)", (key, count, index, expanded, command) => {
    expect(popoverKeyCommand(key, count, index, expanded)).toEqual(command);
  });
});
