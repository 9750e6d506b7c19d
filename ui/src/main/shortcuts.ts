// The main window's keyboard shortcuts, decided from the key and its modifiers.
import type { ShortcutModifier } from "../platform/facts";

export type Shortcut = "toggle-rail" | "close-settings";

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

export interface ShortcutContext {
  modifier: ShortcutModifier;
  settingsOpen: boolean;
  /** A dialog or a menu is open in the document. */
  overlayOpen: boolean;
}

export function shortcutFor(press: KeyPress, context: ShortcutContext): Shortcut | null {
  if (press.altKey || press.shiftKey) return null;
  const primary = context.modifier === "ctrl" ? press.ctrlKey : press.metaKey;
  const other = context.modifier === "ctrl" ? press.metaKey : press.ctrlKey;
  if (primary && !other) return press.key === "\\" ? "toggle-rail" : null;
  if (press.ctrlKey || press.metaKey) return null;
  if (press.key === "Escape" && context.settingsOpen && !context.overlayOpen) {
    return "close-settings";
  }
  return null;
}

/** How the rail's shortcut is written in its tooltip. */
export function railShortcutText(modifier: ShortcutModifier): string {
  return modifier === "ctrl" ? "Ctrl+\\" : "⌘\\";
}
