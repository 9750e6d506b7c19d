// An expanded row's recent projects, each opening a terminal there or continuing its last session.
import { useEffect, useRef } from "react";
import { IconButton, QuietFailure } from "../kit/IconButton";
import { Icon } from "../kit/icons";
import { NavRow } from "../kit/NavRow";
import { Skeleton } from "../kit/Skeleton";
import { lookupMessage, lookupRef } from "../messages/lookup";
import type { SessionsView } from "../presentation/sessions";
import {
  choiceItems,
  choiceLook,
  withPlace,
  type ChoiceItem,
  type PopoverAction,
  type PopoverRow,
} from "./model";
import { shownText } from "./text";

export function ProjectList({
  id,
  row,
  sessions,
  onRun,
  onRetry,
}: {
  id: string;
  row: PopoverRow;
  sessions: SessionsView;
  onRun: (action: PopoverAction) => void;
  onRetry: () => void;
}) {
  const list = useRef<HTMLUListElement>(null);
  useEffect(() => {
    list.current?.querySelector<HTMLElement>("button")?.focus();
  }, []);
  const items = choiceItems(row, sessions);
  const loading = sessions.kind === "loading";
  const shown = loading ? items.slice(-1) : items;
  const projects = row.choice.kind === "projects" ? row.choice.projects.length : 0;
  return (
    <ul
      ref={list}
      id={id}
      className="popover__choices"
      aria-label={lookupMessage("popover.projects", { name: row.agent.name })}
    >
      {loading ? (
        <li>
          <Skeleton lines={projects} label={lookupMessage("main.sessions.loading")} />
        </li>
      ) : null}
      {shown.map((item) => (
        <Choice key={item.key} item={item} onRun={onRun} />
      ))}
      {sessions.kind === "failed" ? (
        <li>
          <QuietFailure
            message={lookupMessage("main.sessions.failed")}
            retryLabel={lookupMessage("action.retry")}
            onRetry={onRetry}
          />
        </li>
      ) : null}
    </ul>
  );
}

function Choice({ item, onRun }: { item: ChoiceItem; onRun: (action: PopoverAction) => void }) {
  const look = choiceLook(item);
  const fresh = item.fresh;
  return (
    <li className="popover__item">
      <NavRow
        label={shownText(look.label)}
        {...(look.detail === null ? {} : { detail: shownText(look.detail) })}
        icon={<Icon name={look.icon} size={14} />}
        hint={withPlace(lookupRef(look.hint), look.place)}
        onClick={() => onRun(item.action)}
      />
      {fresh !== null && look.fresh !== null ? (
        <IconButton icon="plus" label={lookupRef(look.fresh)} onClick={() => onRun(fresh)} />
      ) : null}
    </li>
  );
}
