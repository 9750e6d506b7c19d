// What the sign-out dialog shows in each state of the "sign-out" machine: its texts, its buttons
// and what each button starts.
import type { Agent } from "../client/records";
import type { MessageKey } from "../messages/tables";
import type { MessageRef } from "../messages/lookup";
import {
  stepStatuses,
  type SignOutPlan,
  type SignOutScope,
  type SignOutState,
  type SignOutStep,
  type StepStatus,
} from "./signOut";

export type DialogRun = SignOutScope | "retry" | "quit";

export interface DialogButton {
  label: MessageKey;
  variant: "default" | "primary" | "danger";
  busy: boolean;
  /** None: the button does nothing (the busy button of a running clean-up). */
  run: DialogRun | null;
}

export interface StepView {
  key: string;
  text: MessageRef;
  status: StepStatus;
  statusLabel: MessageKey;
}

export interface SignOutDialogView {
  title: MessageKey;
  description: MessageKey | null;
  /** The cancel button's label; none: the dialog's default ("Cancel"). */
  cancelLabel: MessageKey | null;
  /** Why it cannot be cancelled now; while set, Escape and the backdrop do nothing either. */
  cancelReason: MessageKey | null;
  buttons: DialogButton[];
  /** The sentence above the list of agents, or the whole body when there is no list. */
  lead: MessageRef | null;
  agents: Agent[];
  /** Sentences under the list. */
  after: MessageKey[];
  notes: MessageRef[];
  steps: StepView[];
  error: unknown;
}

const STATUS_LABEL: Record<StepStatus, MessageKey> = {
  done: "signout.status.done",
  current: "signout.status.current",
  failed: "signout.status.failed",
  pending: "signout.status.pending",
};

function stepText(step: SignOutStep): MessageRef {
  return step.type === "logout"
    ? { key: "signout.step.logout" }
    : { key: "signout.step.disconnect", params: { name: step.name } };
}

function stepKey(step: SignOutStep): string {
  return step.type === "logout" ? "logout" : `disconnect:${step.agent}`;
}

/** The restart note (when asked for) and the note on agents the command line connected. */
function notes(plan: SignOutPlan, withRestart: boolean, separator: string): MessageRef[] {
  const found: MessageRef[] = [];
  const restart = plan.disconnect.filter((agent) => agent.restartRequired);
  if (withRestart && restart.length > 0) {
    const names = restart.map((agent) => agent.name).join(separator);
    found.push({ key: "signout.restart", params: { names } });
  }
  if (plan.foreign.length > 0) {
    const names = plan.foreign.map((agent) => agent.name).join(separator);
    found.push({ key: "signout.foreign", params: { names } });
  }
  return found;
}

const button = (
  label: MessageKey,
  variant: DialogButton["variant"],
  run: DialogRun | null,
  busy = false,
): DialogButton => ({ label, variant, busy, run });

const BLANK: Omit<SignOutDialogView, "title"> = {
  description: null,
  cancelLabel: null,
  cancelReason: null,
  buttons: [],
  lead: null,
  agents: [],
  after: [],
  notes: [],
  steps: [],
  error: null,
};

/**
 * The dialog of a machine state; none while closed. `separator` joins agent names ("signout.separator"
 * in the interface language).
 */
export function signOutDialog(
  state: SignOutState,
  plan: SignOutPlan,
  separator: string,
): SignOutDialogView | null {
  const count = plan.disconnect.length;
  switch (state.status) {
    case "closed":
      return null;
    case "confirming":
      if (state.kind === "cleanup") {
        return {
          ...BLANK,
          title: "signout.cleanup.title",
          description: "signout.cleanup.description",
          buttons: [button("signout.cleanup.confirm", "danger", "all")],
          lead: count > 0 ? { key: "signout.cleanup.restore", params: { count } } : null,
          agents: plan.disconnect,
          after: ["signout.cleanup.login"],
          notes: notes(plan, true, separator),
        };
      }
      if (count === 0) {
        return {
          ...BLANK,
          title: "signout.logout.title",
          buttons: [button("signout.logout.confirm", "primary", "logout-only")],
          lead: { key: "signout.logout.plain" },
          notes: notes(plan, false, separator),
        };
      }
      return {
        ...BLANK,
        title: "signout.logout.title",
        buttons: [
          button("signout.logout.only", "default", "logout-only"),
          button("signout.logout.all", "primary", "all"),
        ],
        lead: { key: "signout.logout.connected", params: { count } },
        agents: plan.disconnect,
        after: ["signout.logout.consequence"],
        notes: notes(plan, true, separator),
      };
    case "running":
    case "failed": {
      const steps = stepStatuses(state).map(({ step, status }) => ({
        key: stepKey(step),
        text: stepText(step),
        status,
        statusLabel: STATUS_LABEL[status],
      }));
      if (state.status === "running") {
        return {
          ...BLANK,
          title: "signout.running.title",
          description: "signout.running.description",
          cancelReason: "signout.running.cannotCancel",
          buttons: [button("signout.working", "primary", null, true)],
          steps,
        };
      }
      return {
        ...BLANK,
        title: "signout.failed.title",
        description: "signout.failed.description",
        cancelLabel: "action.close",
        buttons: [button("action.retry", "primary", "retry")],
        steps,
        error: state.error,
      };
    }
    case "done":
      return {
        ...BLANK,
        title: "signout.done.title",
        cancelLabel: "action.close",
        buttons: [button("signout.done.quit", "primary", "quit")],
        lead: { key: "signout.done.body" },
      };
  }
}
