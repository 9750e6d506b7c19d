// What connecting changes in the agent's configuration, on the agent page: the "See config
// changes" disclosure and the explanation of connecting.
import { useState } from "react";
import type { Preview } from "../client/records";
import { ChangesView, FreshChanges } from "../dialogs/ChangesView";
import { Icon, ListBox, ListRow, Section, type IconName } from "../kit/index";
import { lookupMessage, lookupRef } from "../messages/lookup";
import type { AgentCopy } from "../presentation/copy";
import { whatHappensHeadline } from "../presentation/preview";
import { useActions, useLoader } from "../state/bindings";
import { loadedValue } from "../state/loader";

/** How long the what-happens summary may reuse a preview. */
export const PREVIEW_MAX_AGE_MS = 10_000;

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
