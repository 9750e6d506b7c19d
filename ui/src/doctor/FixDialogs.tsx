// What stands before a fix: the agent's connect confirmation with a fresh look at what connecting
// changes in its file.
import { AgentIcon, ConfirmDialog, ErrorBanner, Spinner } from "../kit";
import type { Agent, Preview } from "../client/records";
import { lookupMessage, lookupRef } from "../messages/lookup";
import { groupKey } from "../presentation/config";
import { failureText } from "../presentation/errors";
import type { DialogCopy } from "../presentation/copy";
import { changesModel } from "../presentation/preview";
import { intentTexts } from "./doctorView";
import { useActions, useLoader } from "../state/bindings";

/** What connecting would change, loaded afresh each time the dialog opens. */
function FreshChanges({ agent, loading }: { agent: string; loading: string }) {
  const actions = useActions();
  const preview = useLoader<Preview>(() => actions.preview(agent));
  const { state } = preview;
  if (state.status === "loading") {
    return (
      <p className="fix-changes fix-changes--waiting">
        <Spinner label={null} />
        <span role="status">{loading}</span>
      </p>
    );
  }
  if (state.status === "failed") {
    return <ErrorBanner failure={failureText(state.error)} onRetry={() => void preview.reload()} />;
  }
  const model = changesModel(state.value);
  return (
    <div className="fix-changes">
      <p className="fix-changes__file" title={state.value.file}>
        {lookupRef(model.headline)}
      </p>
      {model.sections.map((section) => (
        <div key={section.id} className="fix-changes__section">
          <p
            className={
              section.warning
                ? "fix-changes__title fix-changes__title--warning"
                : "fix-changes__title"
            }
          >
            {lookupRef(section.title)}
          </p>
          {section.groups.map((group) => (
            <ul
              key={group.group}
              className="fix-changes__rows"
              aria-label={lookupMessage(groupKey(group.group))}
            >
              {group.items.map((row, index) => (
                <li key={`${row.key ?? row.full}:${index}`} className="fix-changes__row">
                  <code className="selectable" title={row.full}>
                    {row.key === null ? row.value : `${row.key} = ${row.value}`}
                  </code>
                </li>
              ))}
            </ul>
          ))}
        </div>
      ))}
    </div>
  );
}

export function IntentDialog({
  agent,
  copy,
  onConfirm,
  onCancel,
}: {
  agent: Agent;
  copy: DialogCopy;
  onConfirm: () => void;
  onCancel: () => void;
}) {
  const texts = intentTexts(copy, agent.name);
  return (
    <ConfirmDialog
      title={texts.title}
      description={texts.description}
      icon={<AgentIcon agent={agent} size={32} />}
      points={texts.points}
      footnote={texts.footnote}
      confirmLabel={texts.confirm}
      onConfirm={onConfirm}
      onCancel={onCancel}
    >
      <FreshChanges agent={agent.id} loading={texts.loading} />
    </ConfirmDialog>
  );
}
