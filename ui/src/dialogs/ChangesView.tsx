// What connecting changes in an agent's configuration file, over a preview: shown by the agent
// page's blocks and inside the confirmation of a connect, on the agent page and in the diagnostics.
import type { Preview } from "../client/records";
import { ErrorBanner, Spinner } from "../kit/index";
import { lookupMessage, lookupRef } from "../messages/lookup";
import { groupKey } from "../presentation/config";
import { failureText } from "../presentation/errors";
import { changesModel } from "../presentation/preview";
import { useActions, useLoader, type LoaderBinding } from "../state/bindings";
import type { LoadState } from "../state/loader";

export function ChangesView({
  state,
  onRetry,
}: {
  state: LoadState<Preview>;
  onRetry: () => void;
}) {
  if (state.status === "loading") {
    return (
      <p className="changes__waiting subdued">
        <Spinner label={null} />
        <span role="status">{lookupMessage("main.changes.loading")}</span>
      </p>
    );
  }
  if (state.status === "failed")
    return <ErrorBanner failure={failureText(state.error)} onRetry={onRetry} />;
  const model = changesModel(state.value);
  const file = model.headline.params?.file;
  return (
    <div className="changes">
      <p className="changes__file">
        {lookupMessage(model.headline.key, { file: "\u0000" })
          .split("\u0000")
          .flatMap((part, index) =>
            index === 0
              ? [part]
              : [
                  <code key="file" className="mono" title={state.value.file}>
                    {file}
                  </code>,
                  part,
                ],
          )}
      </p>
      {model.sections.map((section) => (
        <div key={section.id} className="changes__section">
          <p
            className={
              section.warning ? "changes__title changes__title--warning" : "changes__title"
            }
          >
            {lookupRef(section.title)}
          </p>
          {section.groups.map((group) => (
            <div key={group.group} className="changes__group">
              <span className="changes__group-name">{lookupMessage(groupKey(group.group))}</span>
              <ul className="changes__rows">
                {group.items.map((row, index) => (
                  <li key={`${row.key ?? row.full}:${index}`} className="changes__item">
                    {row.purpose === "" ? null : (
                      <span className="changes__purpose">{row.purpose}</span>
                    )}
                    <code className="changes__pair mono selectable" title={row.full}>
                      {row.key === null ? (
                        row.value
                      ) : (
                        <>
                          <span className="changes__key">{row.key}</span> = {row.value}
                        </>
                      )}
                    </code>
                  </li>
                ))}
              </ul>
            </div>
          ))}
        </div>
      ))}
    </div>
  );
}

/** A fresh preview, loaded each time the view is shown (no cache). */
export function useFreshPreview(agentId: string): LoaderBinding<Preview> {
  const actions = useActions();
  return useLoader<Preview>(() => actions.preview(agentId));
}

/** The changes over a fresh preview, with a retry that loads it again. */
export function FreshChanges({ agentId }: { agentId: string }) {
  const preview = useFreshPreview(agentId);
  return <ChangesView state={preview.state} onRetry={() => void preview.reload()} />;
}
