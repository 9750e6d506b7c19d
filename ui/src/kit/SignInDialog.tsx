// The one dialog every hand-over shows before it needs a YutAI sign-in: the agent page, the
// diagnostics' fixes and any other view that would connect an agent to the gateway.
import { AgentIcon } from "./AgentIcon";
import { ConfirmDialog } from "./Dialog";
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
