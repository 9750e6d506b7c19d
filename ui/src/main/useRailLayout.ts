import { useCallback, useEffect, useState } from "react";
import { pageStorage } from "../platform/facts";
import { useLocalStore } from "../state/bindings";
import {
  initialRailLayout,
  RAIL_KEY,
  railCollapsed,
  railLayoutReducer,
  type RailLayout,
} from "./railLayout";

function storedChoice(): string | null {
  try {
    return pageStorage()?.getItem(RAIL_KEY) ?? null;
  } catch {
    return null;
  }
}

function innerWidth(): number | undefined {
  return typeof window === "undefined" ? undefined : window.innerWidth;
}

/**
 * The rail layout of the main window, shared by the agent rail and the settings rail: it follows
 * the window's width and remembers only the choices made while the window is wide.
 */
export function useRailLayout(): { collapsed: boolean; toggle: () => void } {
  const [initial] = useState<RailLayout>(() => initialRailLayout(storedChoice(), innerWidth()));
  const [layout, store] = useLocalStore(railLayoutReducer, initial);

  useEffect(() => {
    const onResize = () => store.dispatch({ type: "resized", width: window.innerWidth });
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, [store]);

  useEffect(() => {
    try {
      pageStorage()?.setItem(RAIL_KEY, layout.preference);
    } catch {
      console.warn("rail: could not remember the layout");
    }
  }, [layout.preference]);

  const toggle = useCallback(() => store.dispatch({ type: "toggled" }), [store]);
  return { collapsed: railCollapsed(layout), toggle };
}
