// How keys move the focus inside the popover and close it.

export type KeyCommand = { type: "hide" } | { type: "collapse" } | { type: "focus"; index: number };

/**
 * The command of a key, given how many elements can take the focus and which of them has it (-1:
 * none): arrows go round the list and wrap at both ends; Escape closes an open project list before
 * it hides the popover.
 */
export function popoverKeyCommand(
  key: string,
  count: number,
  index: number,
  expanded: boolean,
): KeyCommand | null {
  if (key === "Escape") return expanded ? { type: "collapse" } : { type: "hide" };
  if (count === 0) return null;
  const inside = index >= 0 && index < count;
  switch (key) {
    case "ArrowDown":
      return { type: "focus", index: inside ? (index + 1) % count : 0 };
    case "ArrowUp":
      return { type: "focus", index: inside ? (index - 1 + count) % count : count - 1 };
    case "Home":
      return { type: "focus", index: 0 };
    case "End":
      return { type: "focus", index: count - 1 };
    default:
      return null;
  }
}
