// The attention list and the apps list, each with the failure banner of the row it holds.
import { AgentIcon } from "../kit/AgentIcon";
import { ErrorBanner } from "../kit/Banner";
import { Explained } from "../kit/Explained";
import { IconButton } from "../kit/IconButton";
import { Icon } from "../kit/icons";
import { NavRow } from "../kit/NavRow";
import { lookupMessage, lookupRef } from "../messages/lookup";
import { failureText } from "../presentation/errors";
import type { SessionsView } from "../presentation/sessions";
import {
  folderHandOver,
  rowAction,
  rowLook,
  type AttentionItem,
  type PopoverAction,
  type PopoverRow,
} from "./model";
import { ProjectList } from "./ProjectList";
import { failureAmong, type Expanded, type OpenStep } from "./steps";
import { shownText } from "./text";

/** A click on a row (or on an entry that counts as the row), named by the row's key. */
export type RunRow = (row: { key: string; name: string }, action: PopoverAction) => void;

function FailureBanner({ step, keys }: { step: OpenStep; keys: readonly string[] }) {
  const failed = failureAmong(step, keys);
  if (failed === null) return null;
  return (
    <ErrorBanner
      failure={failureText(failed.error)}
      title={lookupMessage("popover.failed", { name: failed.name })}
    />
  );
}

export function AttentionList({
  items,
  step,
  onRun,
}: {
  items: readonly AttentionItem[];
  step: OpenStep;
  onRun: RunRow;
}) {
  if (items.length === 0) return null;
  return (
    <>
      <ul
        className="popover__list popover__attention"
        aria-label={lookupMessage("popover.attention.label")}
      >
        {items.map((item) => (
          <li key={item.key}>
            <NavRow
              label={item.agent.name}
              detail={lookupMessage(item.label)}
              icon={<AgentIcon agent={item.agent} size={22} />}
              hint={lookupMessage("popover.attention.hint")}
              onClick={() => onRun({ key: item.key, name: item.agent.name }, item.action)}
            />
          </li>
        ))}
      </ul>
      <FailureBanner step={step} keys={items.map((item) => item.key)} />
    </>
  );
}

export interface AppsListProps {
  rows: readonly PopoverRow[];
  step: OpenStep;
  expanded: Expanded;
  sessions: SessionsView;
  onRun: RunRow;
  onToggle: (row: string) => void;
  onRetrySessions: () => void;
}

export function AppsList({ rows, step, ...rest }: AppsListProps) {
  if (rows.length === 0) {
    return <p className="popover__empty note">{lookupMessage("popover.tools.empty")}</p>;
  }
  return (
    <>
      <ul className="popover__list" aria-label={lookupMessage("popover.tools")}>
        {rows.map((row) => (
          <AppRow key={row.key} row={row} step={step} {...rest} />
        ))}
      </ul>
      <FailureBanner step={step} keys={rows.map((row) => row.key)} />
    </>
  );
}

function AppRow({
  row,
  step,
  expanded,
  sessions,
  onRun,
  onToggle,
  onRetrySessions,
}: Omit<AppsListProps, "rows"> & { row: PopoverRow }) {
  const { agent } = row;
  const action = rowAction(row);
  const look = rowLook(row, step.state === "running" && step.row === row.key);
  const hint = lookupRef(look.hint);
  const clicked = { key: row.key, name: agent.name };
  const open = expanded === row.key && row.choice.kind === "projects";
  const listId = `choices-${agent.id}`;
  const navRow = (
    <NavRow
      label={agent.name}
      detail={shownText(look.detail)}
      icon={<AgentIcon agent={agent} size={22} />}
      {...(look.status === null ? {} : { status: lookupRef(look.status) })}
      mark={row.mark.mark === null ? "text" : row.mark.mark}
      accessory={
        look.symbol === null ? undefined : (
          <Icon name={look.symbol} size={14} className="popover__symbol" />
        )
      }
      hint={hint}
      dimmed={row.mark.dimmed}
      disabled={action === null}
      {...(action === null ? {} : { onClick: () => onRun(clicked, action) })}
    />
  );
  return (
    <li>
      <div className="popover__item">
        {action === null ? <Explained reason={hint}>{navRow}</Explained> : navRow}
        {row.choice.kind === "choose" ? (
          <IconButton
            icon="folder-plus"
            label={lookupMessage("popover.chooseTerminal")}
            onClick={() => onRun(clicked, folderHandOver(agent.id))}
          />
        ) : null}
        {row.choice.kind === "projects" ? (
          <IconButton
            icon="chevron-down"
            className="popover__toggle"
            label={lookupMessage("popover.chooseProject")}
            aria-expanded={open}
            aria-controls={listId}
            onClick={() => onToggle(row.key)}
          />
        ) : null}
      </div>
      {open ? (
        <ProjectList
          id={listId}
          row={row}
          sessions={sessions}
          onRun={(entry) => onRun(clicked, entry)}
          onRetry={onRetrySessions}
        />
      ) : null}
    </li>
  );
}
