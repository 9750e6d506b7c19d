// What a navigation row says on hover.

/**
 * Compact rows show only their icon, so the hover title carries the label and the hint (or the
 * status); full rows show the hint alone.
 */
export function navRowTitle(
  label: string,
  compact: boolean,
  hint: string | undefined,
  status: string | undefined,
): string | undefined {
  if (!compact) return hint;
  const told = hint ?? status;
  if (told === undefined || told === "") return label;
  if (told.startsWith(label)) return told;
  return `${label} · ${told}`;
}
