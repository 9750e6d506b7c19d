// The popover's ties to its window: keys, the window's height, and the reset on every showing.
import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";
import { focusablesIn } from "../kit/focusables";
import { logError } from "../messages/logger";
import type { Store } from "../state/store";
import { popoverKeyCommand } from "./keyboard";
import type { PopoverShell } from "./shell";
import { showingsFailed } from "./showing";
import { popoverHeight } from "./sizing";
import type { Expanded, ExpandedEvent, OpenStep, OpenStepEvent } from "./steps";

/** One key handler on the window for the popover's whole life. */
export function usePopoverKeys(
  panel: RefObject<HTMLElement | null>,
  expanded: Store<Expanded, ExpandedEvent>,
  shell: PopoverShell,
): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.metaKey || event.ctrlKey || event.altKey) return;
      const container = panel.current;
      if (container === null) return;
      const items = focusablesIn(container);
      const index = items.indexOf(document.activeElement as HTMLElement);
      const command = popoverKeyCommand(
        event.key,
        items.length,
        index,
        expanded.getSnapshot() !== null,
      );
      if (command === null) return;
      event.preventDefault();
      switch (command.type) {
        case "hide":
          shell.hidePopover().catch((error: unknown) => logError("popover: hide failed", error));
          return;
        case "collapse": {
          const toggle = container.querySelector<HTMLElement>('[aria-expanded="true"]');
          expanded.dispatch({ type: "collapsed" });
          toggle?.focus();
          return;
        }
        case "focus":
          items[command.index]?.focus();
          return;
      }
    };
    // Ahead of a shown tooltip, which takes Escape for itself: Escape here always closes the
    // list or hides the popover, and the tooltip goes with it.
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [panel, expanded, shell]);
}

/**
 * Asks for the height that shows everything, at mount and whenever the content's size changes;
 * only a changed height is sent, and a failed one is not sent again until the height changes.
 */
export function usePopoverSizing(
  panel: RefObject<HTMLElement | null>,
  body: RefObject<HTMLElement | null>,
  content: RefObject<HTMLElement | null>,
  shell: PopoverShell,
): void {
  const last = useRef<number | null>(null);
  useLayoutEffect(() => {
    const [outer, viewport, inner] = [panel.current, body.current, content.current];
    if (outer === null || viewport === null || inner === null) return;
    const measure = () => {
      const height = popoverHeight({
        panel: outer.getBoundingClientRect().height,
        viewport: viewport.clientHeight,
        content: inner.getBoundingClientRect().height,
      });
      if (height === last.current) return;
      last.current = height;
      shell
        .sizePopover(height)
        .catch((error: unknown) => logError("popover: resize failed", error));
    };
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(inner);
    return () => observer.disconnect();
  }, [panel, body, content, shell]);
}

/** Every showing starts from a clean view: no failure, no open list, no focus, at the top. */
export function usePopoverReset(
  body: RefObject<HTMLElement | null>,
  step: Store<OpenStep, OpenStepEvent>,
  expanded: Store<Expanded, ExpandedEvent>,
  shell: PopoverShell,
): void {
  useEffect(
    () =>
      shell.onPopoverShown(() => {
        step.dispatch({ type: "dismissed" });
        expanded.dispatch({ type: "collapsed" });
        const focused = document.activeElement;
        if (focused instanceof HTMLElement) focused.blur();
        if (body.current !== null) body.current.scrollTop = 0;
      }, showingsFailed),
    [body, step, expanded, shell],
  );
}
