import { useEffect, useRef } from "react";
import type { ShortcutModifier } from "../platform/facts";
import { shortcutFor } from "./shortcuts";

export interface ShortcutHandlers {
  modifier: ShortcutModifier;
  settingsOpen: boolean;
  toggleRail: () => void;
  closeSettings: () => void;
}

/** Whether a dialog or a menu is open anywhere in the document. */
function overlayOpen(): boolean {
  return document.querySelector('[role="dialog"], [role="menu"]') !== null;
}

/** One key-down listener on the window while the main window's view is shown. */
export function useShortcuts(handlers: ShortcutHandlers): void {
  const latest = useRef(handlers);
  latest.current = handlers;
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { modifier, settingsOpen, toggleRail, closeSettings } = latest.current;
      const shortcut = shortcutFor(event, {
        modifier,
        settingsOpen,
        overlayOpen: overlayOpen(),
      });
      if (shortcut === null) return;
      event.preventDefault();
      if (shortcut === "toggle-rail") toggleRail();
      else closeSettings();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}
