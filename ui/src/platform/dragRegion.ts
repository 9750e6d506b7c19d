// Window-drag regions: a press on a marked element moves the window, a double press maximises or
// restores it. The attribute's empty value marks the element itself, "deep" its whole subtree, and
// "false" keeps a subtree (a menu inside a header) clickable.

export const DRAG_REGION_ATTRIBUTE = "data-yut-drag-region";

export interface WindowMoves {
  startDragging(): Promise<unknown>;
  toggleMaximize(): Promise<unknown>;
}

const INTERACTIVE =
  "a[href], button, input, select, textarea, label, summary, [contenteditable=''], [contenteditable='true'], [role='button'], [role='menuitem'], [role='tab'], [role='option'], [role='switch'], [role='checkbox'], [role='slider']";

/** Whether a press on `target` moves the window. */
export function dragsWindow(target: Element): boolean {
  for (let node: Element | null = target; node !== null; node = node.parentElement) {
    if (node.matches(INTERACTIVE)) return false;
    const value = node.getAttribute(DRAG_REGION_ATTRIBUTE);
    if (value === "false") return false;
    if (value === "deep") return true;
    if (value !== null) return node === target;
  }
  return false;
}

/**
 * Listens for presses on drag regions in the document; gives the function that stops listening.
 * Failures of the two operations go to `onError`.
 */
export function enableDragRegions(
  doc: Document,
  moves: WindowMoves,
  onError: (error: unknown) => void,
): () => void {
  const onMouseDown = (event: MouseEvent) => {
    if (event.button !== 0 || !(event.target instanceof Element) || !dragsWindow(event.target)) {
      return;
    }
    event.preventDefault();
    const move = event.detail === 2 ? moves.toggleMaximize() : moves.startDragging();
    move.catch(onError);
  };
  doc.addEventListener("mousedown", onMouseDown);
  return () => doc.removeEventListener("mousedown", onMouseDown);
}
