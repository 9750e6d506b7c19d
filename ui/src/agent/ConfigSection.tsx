// The connection's configuration as the program reports it: the summary of what was changed, the
// conflicts of the last preference change, and the preferences with the high-risk confirmation.
import { useEffect, useState } from "react";
import type {
  AgentConfig,
  Conflict,
  Connection,
  FieldOption,
  PreferenceField,
} from "../client/records";
import {
  Banner,
  ConfirmDialog,
  ErrorBanner,
  Icon,
  IconButton,
  ListBox,
  ListRow,
  Section,
  Select,
  StateChip,
  type IconName,
} from "../kit/index";
import { failureText } from "../presentation/errors";
import { lookupMessage, lookupRef } from "../messages/lookup";
import {
  configGroups,
  configNote,
  configSummary,
  conflictText,
  GROUP_ICONS,
  groupKey,
  hasPendingUpdate,
  itemStateKey,
  outdatedValue,
  preferenceLock,
} from "../presentation/config";
import { cutValue, displayPath } from "../presentation/format";
import type { LoadState } from "../state/loader";
import { SummaryRow } from "./ChangesView";
import { chooseOption, preferenceRow } from "./configRules";
import type { MessageKey } from "../messages/tables";

function PendingUpdates({ config }: { config: AgentConfig }) {
  const models = config.models;
  return (
    <div className="config__outdated" role="status">
      <strong>{lookupMessage("config.outdated.title")}</strong>
      {models != null && models.added.length > 0 ? (
        <p className="config__outdated-line">
          {lookupMessage("config.outdated.modelsAdded", {
            count: models.added.length,
            models: models.added.join(", "),
          })}
        </p>
      ) : null}
      {models != null && models.removed.length > 0 ? (
        <p className="config__outdated-line">
          {lookupMessage("config.outdated.modelsRemoved", {
            count: models.removed.length,
            models: models.removed.join(", "),
          })}
        </p>
      ) : null}
      {config.changes.length > 0 ? (
        <ul className="config__diff-list">
          {config.changes.map((change) => (
            <li key={change.key} className="mono">
              {change.key}:{" "}
              {lookupMessage("config.outdated.arrow", {
                written: outdatedValue(change.written),
                wanted: outdatedValue(change.wanted),
              })}
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}

function SummaryBody({ config, id }: { config: AgentConfig; id: string }) {
  const shown = (item: AgentConfig["items"][number]) => item.current ?? item.value;
  return (
    <div className="connect-summary__body config-summary__body" id={id}>
      {hasPendingUpdate(config) ? <PendingUpdates config={config} /> : null}
      <ul className="config__groups">
        {configGroups(config.items).map((group) => (
          <li key={group.group} className="config__group">
            <div className="config__group-head">
              <Icon
                name={GROUP_ICONS[group.group] as IconName}
                size={14}
                className="config__group-icon"
              />
              <span className="config__group-title">{lookupMessage(groupKey(group.group))}</span>
              <span className="config__group-count">
                {lookupMessage("config.group.count", { count: group.items.length })}
              </span>
            </div>
            <ul className="config__items">
              {group.items.map((item) => (
                <li key={item.key} className="config__item">
                  <span className="config__item-purpose">
                    {item.purpose.text}
                    {item.state === undefined ? null : (
                      <span className="config__badge config__badge--warning">
                        {lookupMessage(itemStateKey(item.state))}
                      </span>
                    )}
                    {item.onDisconnect === "keep" ? (
                      <span className="config__badge">
                        {lookupMessage("config.item.disconnect.keep")}
                      </span>
                    ) : null}
                  </span>
                  <code className="config__item-value mono selectable" title={shown(item)}>
                    {cutValue(shown(item))}
                  </code>
                </li>
              ))}
            </ul>
          </li>
        ))}
      </ul>
      {config.ownedFiles.length > 0 ? (
        <div className="config__meta">
          <strong>{lookupMessage("config.owned.title")}</strong>
          {config.ownedFiles.map((file) => (
            <span key={file.path} className="config__meta-line">
              {file.purpose.text}{" "}
              {file.exists ? null : (
                <span className="config__badge config__badge--warning">
                  {lookupMessage("config.owned.missing")}
                </span>
              )}{" "}
              <code className="mono" title={file.path}>
                {displayPath(file.path)}
              </code>
            </span>
          ))}
        </div>
      ) : null}
      {config.kept.length > 0 ? (
        <div className="config__meta">
          <strong>{lookupMessage("config.kept.title")}</strong>
          <span className="config__meta-line mono">{config.kept.join(", ")}</span>
        </div>
      ) : null}
      {config.backup === null ? null : (
        <div className="config__meta">
          <strong>{lookupMessage("config.backup.title")}</strong>
          <code className="config__meta-line mono" title={config.backup}>
            {displayPath(config.backup)}
          </code>
        </div>
      )}
      {config.items.length > 0 ? (
        <details className="config__raw">
          <summary>{lookupMessage("config.raw.summary", { count: config.items.length })}</summary>
          <ul className="config__diff-list">
            {config.items.map((item) => (
              <li key={item.key} className="mono selectable" title={shown(item)}>
                {item.key} = {cutValue(shown(item))}
              </li>
            ))}
          </ul>
        </details>
      ) : null}
    </div>
  );
}

function ConfigSummary({ config }: { config: AgentConfig }) {
  const [open, setOpen] = useState(false);
  const id = "config-summary-body";
  return (
    <ListBox className="connect-summary config-summary">
      <SummaryRow
        open={open}
        onToggle={() => setOpen(!open)}
        title={lookupRef(configSummary(config))}
        note={lookupRef(configNote(config))}
        controls={id}
      />
      {open ? <SummaryBody config={config} id={id} /> : null}
    </ListBox>
  );
}

function PreferenceRow({
  field,
  lock,
  busy,
  onPick,
}: {
  field: PreferenceField;
  lock: MessageKey | undefined;
  busy: boolean;
  onPick: (value: string) => void;
}) {
  const row = preferenceRow(field, lock, busy);
  return (
    <ListRow
      title={
        <span className="config-pref__title">
          {field.label}
          {row.chips.map((chip) => (
            <StateChip key={chip} tone="danger">
              {lookupMessage(chip)}
            </StateChip>
          ))}
        </span>
      }
      detail={row.detail}
      note={row.note ?? undefined}
      actions={
        <Select
          className="config-pref__select"
          aria-label={field.label}
          value={field.value}
          disabled={row.disabled}
          options={row.options}
          onChange={(event) => onPick(event.target.value)}
        />
      }
    />
  );
}

export interface ConfigSectionProps {
  agentName: string;
  connection: Connection;
  state: LoadState<AgentConfig | null>;
  busy: boolean;
  conflicts: readonly Conflict[];
  onRetry: () => void;
  onReveal: (path: string) => void;
  onSetField: (field: PreferenceField, option: FieldOption) => void;
  onDismissConflicts: () => void;
}

export function ConfigSection({
  agentName,
  connection,
  state,
  busy,
  conflicts,
  onRetry,
  onReveal,
  onSetField,
  onDismissConflicts,
}: ConfigSectionProps) {
  const [risky, setRisky] = useState<{ field: PreferenceField; option: FieldOption } | null>(null);
  const lock = preferenceLock(connection) as MessageKey | undefined;
  const config = state.status === "ready" || state.status === "reloading" ? state.value : null;
  // The confirmation goes away when the section turns busy, locked, or loses its configuration.
  const stale = risky !== null && (busy || lock !== undefined || config === null);
  useEffect(() => {
    if (stale) setRisky(null);
  }, [stale]);

  if (state.status === "loading") return null;
  if (state.status === "failed") {
    return (
      <Section title={lookupMessage("config.title")} className="config-section">
        <ErrorBanner failure={failureText(state.error)} onRetry={onRetry} />
      </Section>
    );
  }
  if (config === null) return null;
  const pick = (field: PreferenceField, value: string) => {
    const choice = chooseOption(field, value);
    if (choice.kind === "confirm") setRisky({ field, option: choice.option });
    else if (choice.kind === "set") onSetField(field, choice.option);
  };
  return (
    <Section
      title={lookupMessage("config.title")}
      className="config-section"
      action={
        <IconButton
          icon="folder"
          size="small"
          label={lookupMessage("main.more.reveal")}
          onClick={() => onReveal(config.file)}
        />
      }
    >
      <ConfigSummary config={config} />
      {conflicts.length > 0 ? (
        <Banner
          tone="warning"
          title={lookupMessage("config.prefs.conflict.title")}
          body={conflictText(conflicts)}
          action={
            <IconButton
              icon="close"
              size="small"
              label={lookupMessage("action.close")}
              onClick={onDismissConflicts}
            />
          }
        />
      ) : null}
      {config.fields.length > 0 ? (
        <ListBox>
          {config.fields.map((field) => (
            <PreferenceRow
              key={field.key}
              field={field}
              lock={lock}
              busy={busy}
              onPick={(value) => pick(field, value)}
            />
          ))}
        </ListBox>
      ) : null}
      {risky !== null && !stale ? (
        <ConfirmDialog
          danger
          title={lookupMessage("config.prefs.confirmRisk.title", { value: risky.option.label })}
          body={lookupMessage("config.prefs.confirmRisk.body", {
            field: risky.field.label,
            name: agentName,
            value: risky.option.label,
          })}
          confirmLabel={lookupMessage("config.prefs.confirmRisk.confirm")}
          onCancel={() => setRisky(null)}
          onConfirm={() => {
            const chosen = risky;
            setRisky(null);
            onSetField(chosen.field, chosen.option);
          }}
        />
      ) : null}
    </Section>
  );
}
