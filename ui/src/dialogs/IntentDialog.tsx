// The confirmation that stands before a connect-like or disconnect run of an agent, in the agent's
// own words, with what connecting changes in its file when asked for.
import type { Agent } from "../client/records";
import { AgentIcon, ConfirmDialog } from "../kit/index";
import { lookupMessage } from "../messages/lookup";
import type { DialogCopy } from "../presentation/copy";
import { FreshChanges } from "./ChangesView";

export function IntentDialog({
  agent,
  copy,
  changes,
  onConfirm,
  onCancel,
}: {
  agent: Agent;
  copy: DialogCopy;
  /** Show the changes over a preview loaded as the dialog opens. */
  changes: boolean;
  onConfirm: () => void;
  onCancel: () => void;
}) {
  const name = { name: agent.name };
  return (
    <ConfirmDialog
      title={lookupMessage(copy.title, name)}
      description={lookupMessage(copy.description, name)}
      icon={<AgentIcon agent={agent} size={32} />}
      points={copy.points.map((point) => ({
        title: lookupMessage(point.title, name),
        body: lookupMessage(point.body, name),
        warning: point.warning,
      }))}
      footnote={copy.footnote === undefined ? undefined : lookupMessage(copy.footnote, name)}
      confirmLabel={lookupMessage(copy.confirm, name)}
      onConfirm={onConfirm}
      onCancel={onCancel}
    >
      {changes ? <FreshChanges agentId={agent.id} /> : null}
    </ConfirmDialog>
  );
}
