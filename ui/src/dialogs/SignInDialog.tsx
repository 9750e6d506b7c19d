// The dialog shown before an operation that needs a YutAI sign-in: on the agent page and before a
// diagnostics fix.
import { AgentIcon, ConfirmDialog } from "../kit/index";
import { lookupMessage } from "../messages/lookup";

export function SignInDialog({
  agent,
  onConfirm,
  onCancel,
}: {
  agent: { id: string; name: string };
  onConfirm: () => void;
  onCancel: () => void;
}) {
  return (
    <ConfirmDialog
      title={lookupMessage("main.dialog.signIn.title")}
      icon={<AgentIcon agent={agent} size={32} />}
      body={lookupMessage("main.dialog.signIn.body", { name: agent.name })}
      confirmLabel={lookupMessage("main.dialog.signIn.confirm")}
      onConfirm={onConfirm}
      onCancel={onCancel}
    />
  );
}
