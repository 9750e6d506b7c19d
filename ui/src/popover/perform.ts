// Carrying out what a click asks for: a row's open with its step, or a header or footer button.
import { logError } from "../messages/logger";
import type { NavigationRequest } from "../state/navigation";
import type { Store } from "../state/store";
import type { OpenChoice, PopoverAction } from "./model";
import type { OpenStep, OpenStepEvent } from "./steps";

/** The three performers of the popover's actions, built once per popover. */
export interface PopoverSurroundings {
  open(agent: string, options: OpenChoice): Promise<unknown>;
  showMain(navigation: NavigationRequest | null): Promise<unknown>;
  quit(): Promise<unknown>;
}

export function perform(
  surroundings: PopoverSurroundings,
  action: PopoverAction,
): Promise<unknown> {
  switch (action.type) {
    case "open":
      return surroundings.open(action.agent, action.options);
    case "main":
      return surroundings.showMain(action.navigation ?? null);
    case "quit":
      return surroundings.quit();
  }
}

export interface ClickedRow {
  key: string;
  /** The row's agent's name, for the failure's title. */
  name: string;
}

/**
 * A click on a row: ignored while another row's open runs; otherwise the row shows "Opening" until
 * the action settles (an open only after the overview refresh that follows it) and a failure stays
 * on the row's step.
 */
export async function runRowAction(
  step: Store<OpenStep, OpenStepEvent>,
  surroundings: PopoverSurroundings,
  row: ClickedRow,
  action: PopoverAction,
): Promise<void> {
  if (step.getSnapshot().state === "running") return;
  step.dispatch({ type: "started", row: row.key });
  try {
    await perform(surroundings, action);
  } catch (error) {
    logError(`popover: ${action.type} ${row.key} failed`, error);
    step.dispatch({ type: "failed", name: row.name, error });
    return;
  }
  step.dispatch({ type: "succeeded" });
}

/** A header or footer button: no step; a failure is only logged. */
export function runDirect(surroundings: PopoverSurroundings, action: PopoverAction): void {
  let running: Promise<unknown>;
  try {
    running = perform(surroundings, action);
  } catch (error) {
    running = Promise.reject(error);
  }
  running.catch((error: unknown) => logError(`popover: ${action.type} failed`, error));
}
