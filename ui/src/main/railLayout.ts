// Whether the main window's rail is collapsed: the stored preference while the window is wide,
// collapsed while it is narrow unless the user expands it (a choice that is not remembered).

export type RailChoice = "collapsed" | "expanded";

export interface RailLayout {
  preference: RailChoice;
  narrow: boolean;
  /** The user's choice while narrow; cleared whenever the window crosses the line. */
  override: RailChoice | null;
}

export type RailEvent = { type: "toggled" } | { type: "resized"; width: number };

export const RAIL_KEY = "yut.rail";
/** Windows narrower than this start with the rail collapsed. */
export const NARROW_BELOW = 960;

export function readRailPreference(stored: string | null | undefined): RailChoice {
  return stored === "collapsed" ? "collapsed" : "expanded";
}

/** A width that cannot be read counts as wide. */
export function isNarrow(width: number | undefined): boolean {
  return typeof width === "number" && Number.isFinite(width) && width < NARROW_BELOW;
}

export function initialRailLayout(stored: string | null | undefined, width: number | undefined) {
  return { preference: readRailPreference(stored), narrow: isNarrow(width), override: null };
}

export function railCollapsed(layout: RailLayout): boolean {
  if (layout.narrow) return (layout.override ?? "collapsed") === "collapsed";
  return layout.preference === "collapsed";
}

export function railLayoutReducer(layout: RailLayout, event: RailEvent): RailLayout {
  switch (event.type) {
    case "toggled": {
      const next: RailChoice = railCollapsed(layout) ? "expanded" : "collapsed";
      return layout.narrow ? { ...layout, override: next } : { ...layout, preference: next };
    }
    case "resized": {
      const narrow = isNarrow(event.width);
      return narrow === layout.narrow ? layout : { ...layout, narrow, override: null };
    }
  }
}
