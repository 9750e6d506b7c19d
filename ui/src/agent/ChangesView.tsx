// What connecting changes in the agent's configuration: the changes view over a preview, the
// "See config changes" disclosure and the explanation of connecting.
import { useState } from "react";
import type { Preview } from "../client/records";
import { ErrorBanner, Icon, ListBox, ListRow, Section, Spinner, type IconName } from "../kit/index";
import { failureText } from "../presentation/errors";
import { lookupMessage, lookupRef } from "../messages/lookup";
import { groupKey } from "../presentation/config";
import type { AgentCopy } from "../presentation/copy";
import { changesModel, whatHappensHeadline } from "../presentation/preview";
import { useActions, useLoader, type LoaderBinding } from "../state/bindings";
import { loadedValue, type LoadState } from "../state/loader";

/** How long the what-happens summary may reuse a preview. */
export const PREVIEW_MAX_AGE_MS = 10_000;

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

function FreshChanges({ agentId }: { agentId: string }) {
  const preview = useFreshPreview(agentId);
  return <ChangesView state={preview.state} onRetry={() => void preview.reload()} />;
}

export function ChangesDisclosure({ agentId }: { agentId: string }) {
  const [open, setOpen] = useState(false);
  return (
    <details className="changes-disclosure" onToggle={(event) => setOpen(event.currentTarget.open)}>
      <summary>{lookupMessage("main.changes.summary")}</summary>
      {open ? <FreshChanges agentId={agentId} /> : null}
    </details>
  );
}

/** The summary row of a collapsible block: title, note and a chevron. */
export function SummaryRow({
  open,
  onToggle,
  title,
  note,
  controls,
}: {
  open: boolean;
  onToggle: () => void;
  title: string;
  note: string;
  controls: string;
}) {
  return (
    <button
      type="button"
      className="connect-summary__row"
      aria-expanded={open}
      aria-controls={controls}
      onClick={onToggle}
    >
      <Icon name="chevron-down" className="connect-summary__chevron" />
      <span className="connect-summary__text">
        <strong>{title}</strong>
        <span className="note note--small">{note}</span>
      </span>
    </button>
  );
}

function ConnectSummary({ agentId, copy }: { agentId: string; copy: AgentCopy }) {
  const actions = useActions();
  const [open, setOpen] = useState(false);
  const preview = useLoader<Preview>(() => actions.preview(agentId), {
    cacheKey: `preview:${agentId}`,
    maxAgeMs: PREVIEW_MAX_AGE_MS,
  });
  const loaded = loadedValue(preview.state)?.value;
  const title =
    loaded === undefined
      ? lookupMessage("main.whatHappens.headline.pending")
      : lookupRef(whatHappensHeadline(loaded, copy.headline));
  const body = `connect-summary-${agentId}`;
  return (
    <ListBox className="connect-summary">
      <SummaryRow
        open={open}
        onToggle={() => setOpen(!open)}
        title={title}
        note={lookupMessage(copy.summary)}
        controls={body}
      />
      {open ? (
        <div className="connect-summary__body" id={body}>
          <ChangesView state={preview.state} onRetry={() => void preview.reload()} />
        </div>
      ) : null}
    </ListBox>
  );
}

export function WhatHappens({
  agentId,
  name,
  copy,
  signedIn,
}: {
  agentId: string;
  name: string;
  copy: AgentCopy;
  signedIn: boolean;
}) {
  return (
    <>
      <Section title={lookupMessage("main.whatHappens.title")} className="what-happens">
        {signedIn ? <ConnectSummary agentId={agentId} copy={copy} /> : null}
        <ListBox>
          {copy.whatHappens.map((point) => (
            <ListRow
              key={point.title}
              icon={<Icon name={point.icon as IconName} size={18} />}
              title={lookupMessage(point.title, { name })}
              note={lookupMessage(point.body, { name })}
            />
          ))}
        </ListBox>
      </Section>
      {copy.footnote === undefined ? null : (
        <p className="note">{lookupMessage(copy.footnote, { name })}</p>
      )}
    </>
  );
}
