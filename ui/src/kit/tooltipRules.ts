// The tooltip's machine and its placement, kept apart from the view so both are plain functions.

export type TooltipState = "hidden" | "waiting" | "shown" | "dismissed";
export type TooltipEvent = "enter" | "elapsed" | "focus" | "dismiss" | "leave" | "blur";

/** How long the pointer rests on an anchor before its tooltip shows. */
export const TOOLTIP_DELAY_MS = 400;

export function tooltipTransition(state: TooltipState, event: TooltipEvent): TooltipState {
  switch (event) {
    case "enter":
      return state === "hidden" ? "waiting" : state;
    case "elapsed":
      return state === "waiting" ? "shown" : state;
    case "focus":
      return state === "dismissed" ? state : "shown";
    case "dismiss":
      return state === "hidden" ? state : "dismissed";
    case "leave":
    case "blur":
      return "hidden";
  }
}

export interface Box {
  top: number;
  bottom: number;
  left: number;
  width: number;
}

export interface Placement {
  top: number;
  left: number;
}

const GAP = 6;
const MARGIN = 4;

function clamp(value: number, low: number, high: number): number {
  // An empty range (the tooltip is larger than the room) gives the lower bound.
  return high < low ? low : Math.min(Math.max(value, low), high);
}

/** Below the anchor when it fits (or when above does not), else above; then kept on screen. */
export function placeTooltip(
  anchor: Box,
  tip: { width: number; height: number },
  viewport: { width: number; height: number },
): Placement {
  const below = anchor.bottom + GAP;
  const above = anchor.top - GAP - tip.height;
  const top = below + tip.height <= viewport.height - MARGIN || above < MARGIN ? below : above;
  const left = anchor.left + anchor.width / 2 - tip.width / 2;
  return {
    top: clamp(top, MARGIN, viewport.height - tip.height - MARGIN),
    left: clamp(left, MARGIN, viewport.width - tip.width - MARGIN),
  };
}
