// The popover's two small state machines: the one open in progress, and the row whose project
// list is expanded.
import { machine } from "../state/store";

export type OpenStep =
  | { state: "idle" }
  | { state: "running"; row: string }
  | { state: "failed"; row: string; name: string; error: unknown };

export type OpenStepEvent =
  | { type: "started"; row: string }
  | { type: "succeeded" }
  | { type: "failed"; name: string; error: unknown }
  | { type: "dismissed" };

export const IDLE: OpenStep = { state: "idle" };

const started = (_state: OpenStep, event: { row: string }): OpenStep => ({
  state: "running",
  row: event.row,
});

export const openStepReducer = machine<OpenStep, OpenStepEvent, OpenStep["state"]>(
  "popover",
  (step) => step.state,
  {
    idle: { started, dismissed: (step) => step },
    running: {
      succeeded: () => IDLE,
      failed: (step, event) =>
        step.state === "running"
          ? { state: "failed", row: step.row, name: event.name, error: event.error }
          : null,
      dismissed: (step) => step,
    },
    failed: { started, dismissed: () => IDLE },
  },
);

/** The failed step when its row is one of these, else nothing: the banner goes below that list. */
export function failureAmong(
  step: OpenStep,
  keys: readonly string[],
): Extract<OpenStep, { state: "failed" }> | null {
  return step.state === "failed" && keys.includes(step.row) ? step : null;
}

/** The key of the one expanded row, or null. */
export type Expanded = string | null;

export type ExpandedEvent = { type: "toggled"; row: string } | { type: "collapsed" };

export function expandedReducer(expanded: Expanded, event: ExpandedEvent): Expanded {
  if (event.type === "collapsed") return null;
  return expanded === event.row ? null : event.row;
}
