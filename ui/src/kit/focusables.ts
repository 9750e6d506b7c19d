// What a dialog's Tab and Shift+Tab move between, and where the focus goes next.

const FOCUSABLE = [
  "a[href]",
  "button:not([disabled])",
  "input:not([disabled])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "summary",
  '[tabindex]:not([tabindex="-1"])',
].join(",");

/** The focusable elements inside the container, in document order. */
export function focusablesIn(container: Element): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE));
}

/**
 * The element Tab (or Shift+Tab, `back`) moves to: with nothing focused in the list the first (the
 * last), else the next (the previous), wrapping round; nothing when the list is empty.
 */
export function nextFocus(
  items: readonly HTMLElement[],
  current: Element | null,
  back: boolean,
): HTMLElement | undefined {
  if (items.length === 0) return undefined;
  const at = current === null ? -1 : items.indexOf(current as HTMLElement);
  if (at < 0) return back ? items[items.length - 1] : items[0];
  return items[(at + (back ? -1 : 1) + items.length) % items.length];
}
