import { AgentIcon, Button, Dialog, ErrorBanner, Icon, Spinner } from "../kit/index";
import { lookupMessage, lookupRef } from "../messages/lookup";
import { failureText } from "../presentation/errors";
import type { StepStatus } from "./signOut";
import type { DialogRun, SignOutDialogView } from "./signOutDialog";

const STEP_ICON = { done: "check", failed: "warning", pending: "clock" } as const;

function StepIcon({ status }: { status: StepStatus }) {
  if (status === "current") return <Spinner label={null} />;
  return <Icon name={STEP_ICON[status]} />;
}

export function SignOutDialog({
  view,
  onRun,
  onCancel,
}: {
  view: SignOutDialogView;
  onRun: (run: DialogRun) => void;
  onCancel: () => void;
}) {
  const cancellable = view.cancelReason === null;
  return (
    <Dialog
      title={lookupMessage(view.title)}
      description={view.description === null ? undefined : lookupMessage(view.description)}
      {...(view.cancelLabel !== null ? { cancelLabel: lookupMessage(view.cancelLabel) } : {})}
      cancelReason={view.cancelReason === null ? null : lookupMessage(view.cancelReason)}
      onCancel={cancellable ? onCancel : () => undefined}
      confirm={view.buttons.map((button) => {
        const run = button.run;
        return (
          <Button
            key={button.label}
            variant={button.variant}
            busy={button.busy}
            onClick={run === null ? undefined : () => onRun(run)}
          >
            {lookupMessage(button.label)}
          </Button>
        );
      })}
    >
      {view.lead !== null ? <p className="dialog__body">{lookupRef(view.lead)}</p> : null}
      {view.agents.length > 0 ? (
        <ul className="signout__agents">
          {view.agents.map((agent) => (
            <li key={agent.id} className="signout__agent">
              <AgentIcon agent={agent} size={24} />
              {agent.name}
            </li>
          ))}
        </ul>
      ) : null}
      {view.after.map((key) => (
        <p key={key} className="dialog__body">
          {lookupMessage(key)}
        </p>
      ))}
      {view.notes.map((note) => (
        <p key={note.key} className="note">
          {lookupRef(note)}
        </p>
      ))}
      {view.steps.length > 0 ? (
        <ol className="signout__steps">
          {view.steps.map((step) => (
            <li key={step.key} className={`signout__step signout__step--${step.status}`}>
              <StepIcon status={step.status} />
              <span>{lookupRef(step.text)}</span>
              <span className="visually-hidden">{lookupMessage(step.statusLabel)}</span>
            </li>
          ))}
        </ol>
      ) : null}
      {view.error !== null ? <ErrorBanner failure={failureText(view.error)} /> : null}
    </Dialog>
  );
}
