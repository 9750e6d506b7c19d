// Recent projects and the agent's sessions grouped by folder: resume, new session in a folder,
// and selecting sessions across folders to delete them.
import { useEffect, useId } from "react";
import type { SessionList } from "../client/records";
import {
  Button,
  ConfirmDialog,
  Explained,
  Icon,
  IconButton,
  QuietFailure,
  Section,
  TriStateCheckbox,
  triState,
  type IconName,
} from "../kit/index";
import { lookupMessage, lookupRef, pluralKey } from "../messages/lookup";
import { displayPath, relativeTime } from "../presentation/format";
import {
  allUnknown,
  deleteBar,
  deleteReasonKey,
  disclosureReducer,
  emptySelection,
  firstOf,
  initialDisclosure,
  PAGE_SIZE,
  pickedCount,
  pickedFolders,
  pickedSessions,
  selectionReducer,
  sessionsView,
  type DeleteFailure,
  type PickedSession,
  type RecentProject,
  type SessionGroup,
  type SelectionEvent,
  type SelectionState,
} from "../presentation/sessions";
import { logError } from "../messages/logger";
import { useLocalStore, type LoaderBinding } from "../state/bindings";
import type { ActionStatus } from "./actions";
import { sessionControl } from "./configRules";
import { blockedKey } from "./pageRules";

export interface ProjectsProps {
  agentName: string;
  projects: readonly RecentProject[];
  sessions: LoaderBinding<SessionList>;
  routeName: string | null;
  status: ActionStatus;
  now: number;
  onOpen: (dir: string) => void;
  onResume: (dir: string, id: string) => void;
  onChoose: () => void;
  onDelete: (picked: readonly PickedSession[]) => Promise<DeleteFailure[]>;
}

function ChooseFolder({ onChoose }: { onChoose: () => void }) {
  return (
    <IconButton
      icon="folder-plus"
      size="small"
      label={lookupMessage("tip.chooseFolder")}
      onClick={onChoose}
    />
  );
}

function RecentProjects({ props, openable }: { props: ProjectsProps; openable: boolean }) {
  return (
    <Section
      title={lookupMessage("main.projects.title")}
      className="projects"
      action={openable ? <ChooseFolder onChoose={props.onChoose} /> : undefined}
    >
      {props.projects.length === 0 ? (
        <p className="note">{lookupMessage("main.projects.empty")}</p>
      ) : (
        <div className="list-box">
          {props.projects.map((project) => (
            <div key={project.dir} className="projects__row">
              <span className="projects__label">
                <span className="projects__name">{project.name}</span>
                <span className="projects__path" title={project.dir}>
                  {displayPath(project.dir)}
                </span>
              </span>
              <span className="projects__when">
                {lookupRef(relativeTime(project.at, props.now))}
              </span>
              {openable ? (
                <IconButton
                  icon="terminal"
                  size="small"
                  label={lookupMessage("main.action.openTerminalIn", { project: project.name })}
                  onClick={() => props.onOpen(project.dir)}
                />
              ) : null}
            </div>
          ))}
        </div>
      )}
    </Section>
  );
}

interface Picking {
  selection: SelectionState;
  send: (event: SelectionEvent) => void;
  labelId: string;
}

function SessionRows({
  group,
  listId,
  all,
  props,
  picking,
  onMore,
}: {
  group: SessionGroup;
  listId: string;
  all: boolean;
  props: ProjectsProps;
  picking: Picking | null;
  onMore: () => void;
}) {
  const { shown, more } = firstOf(group.sessions, PAGE_SIZE, all);
  const blocked = blockedKey(props.status);
  const reason = blocked === null ? null : lookupMessage(blocked);
  const deleting = picking?.selection.mode === "deleting";
  return (
    <>
      <ul
        className="sessions"
        id={listId}
        aria-label={lookupMessage("main.sessions.list", { project: group.name })}
      >
        {shown.map((session, index) => {
          const control = sessionControl(session, props.routeName);
          const title = session.title ?? lookupMessage("main.sessions.untitled");
          const note = control.note === null ? null : lookupRef(control.note);
          const titleId = `${listId}-${index}`;
          return (
            <li
              key={session.id}
              id={titleId}
              className={
                control.button === null ? "sessions__row sessions__row--dimmed" : "sessions__row"
              }
              title={control.button === null ? (note ?? undefined) : undefined}
            >
              {picking === null ? null : (
                <Explained reason={deleting ? lookupMessage("main.delete.busy") : null}>
                  <input
                    type="checkbox"
                    className="sessions__check"
                    checked={picking.selection.ids.includes(session.id)}
                    disabled={deleting}
                    aria-labelledby={`${picking.labelId} ${titleId}-title`}
                    onChange={() => picking.send({ type: "toggled", id: session.id })}
                  />
                </Explained>
              )}
              <span className="sessions__title" id={`${titleId}-title`}>
                {title}
              </span>
              {session.branch === null ? null : (
                <code className="sessions__branch mono">{session.branch}</code>
              )}
              {note === null ? null : <span className="sessions__reason">{note}</span>}
              {session.at === null ? null : (
                <span className="projects__when">
                  {lookupRef(relativeTime(session.at, props.now))}
                </span>
              )}
              {control.button === null ? null : (
                <IconButton
                  icon={control.button.icon as IconName}
                  size="small"
                  label={lookupRef(control.button.label)}
                  describedBy={`${titleId}-title`}
                  reason={reason}
                  disabled={blocked !== null}
                  onClick={() => props.onResume(group.dir, session.id)}
                />
              )}
            </li>
          );
        })}
      </ul>
      {more > 0 ? (
        <Button size="small" variant="quiet" className="sessions__more" onClick={onMore}>
          {lookupMessage("main.sessions.more", { count: more })}
        </Button>
      ) : null}
    </>
  );
}

function FolderRow({
  group,
  index,
  open,
  allSessions,
  props,
  picking,
  onToggle,
  onMore,
}: {
  group: SessionGroup;
  index: number;
  open: boolean;
  allSessions: boolean;
  props: ProjectsProps;
  picking: Picking | null;
  onToggle: () => void;
  onMore: () => void;
}) {
  const listId = `sessions-${index}`;
  const selected = picking === null ? 0 : pickedCount(picking.selection, group);
  const shownIds = firstOf(group.sessions, PAGE_SIZE, allSessions).shown.map((one) => one.id);
  const shownSelected =
    picking === null ? 0 : shownIds.filter((id) => picking.selection.ids.includes(id)).length;
  const state = triState(shownSelected, shownIds.length);
  const blocked = blockedKey(props.status);
  return (
    <div className="projects__group">
      <div className="projects__row">
        <button
          type="button"
          className="projects__toggle"
          aria-expanded={open}
          aria-controls={listId}
          onClick={onToggle}
        >
          <Icon name="chevron-down" className="projects__chevron" />
          <span className="projects__label">
            <span className="projects__name">{group.name}</span>
            <span className="projects__path" title={group.dir}>
              {displayPath(group.dir)}
            </span>
          </span>
          {selected > 0 ? (
            <span className="sessions__badge">
              {lookupMessage("main.delete.count", { count: selected })}
            </span>
          ) : null}
          {group.at === null ? null : (
            <span className="projects__when">{lookupRef(relativeTime(group.at, props.now))}</span>
          )}
        </button>
        {open && picking !== null ? (
          <TriStateCheckbox
            state={state}
            label={lookupMessage(state === "all" ? "main.delete.pickNone" : "main.delete.pickAll")}
            reason={
              picking.selection.mode === "deleting" ? lookupMessage("main.delete.busy") : null
            }
            onChange={(request) =>
              picking.send({ type: "picked", ids: shownIds, on: request === "all" })
            }
          />
        ) : null}
        <IconButton
          icon="plus"
          size="small"
          label={lookupMessage("main.sessions.newHint", { project: group.name })}
          reason={blocked === null ? null : lookupMessage(blocked)}
          disabled={blocked !== null}
          onClick={() => props.onOpen(group.dir)}
        />
      </div>
      {open ? (
        <SessionRows
          group={group}
          listId={listId}
          all={allSessions}
          props={props}
          picking={picking}
          onMore={onMore}
        />
      ) : null}
    </div>
  );
}

function DeleteDialog({
  agentName,
  selection,
  groups,
  onConfirm,
  onCancel,
}: {
  agentName: string;
  selection: SelectionState;
  groups: readonly SessionGroup[];
  onConfirm: () => void;
  onCancel: () => void;
}) {
  const folders = pickedFolders(selection, groups);
  const count = folders.reduce((sum, folder) => sum + folder.count, 0);
  const name = { name: agentName };
  return (
    <ConfirmDialog
      danger
      title={lookupMessage(pluralKey("main.delete.dialog.title", count), { count, ...name })}
      points={[
        {
          title: lookupMessage("main.delete.dialog.gone.title"),
          body: lookupMessage("main.delete.dialog.gone.body", name),
          warning: true,
        },
        {
          title: lookupMessage("main.delete.dialog.close.title"),
          body: lookupMessage("main.delete.dialog.close.body"),
        },
      ]}
      confirmLabel={lookupMessage(pluralKey("main.delete.dialog.confirm", count), { count })}
      onConfirm={onConfirm}
      onCancel={onCancel}
    >
      <ul className="sessions__where" aria-label={lookupMessage("main.delete.dialog.where")}>
        {folders.map((folder) => (
          <li key={folder.dir}>
            <strong>{folder.name}</strong>{" "}
            <span className="projects__path" title={folder.dir}>
              {displayPath(folder.dir)}
            </span>{" "}
            {lookupMessage(pluralKey("main.delete.dialog.folder", folder.count), {
              count: folder.count,
            })}
          </li>
        ))}
      </ul>
    </ConfirmDialog>
  );
}

function Failures({
  failures,
  agentName,
}: {
  failures: readonly DeleteFailure[];
  agentName: string;
}) {
  return (
    <div className="sessions__failures" role="status">
      <p className="note note--small">
        {lookupMessage(pluralKey("main.delete.failed", failures.length), {
          count: failures.length,
        })}
      </p>
      {failures.map((failure) => (
        <span key={failure.id} className="note note--small">
          {failure.title ?? lookupMessage("main.sessions.untitled")}{" "}
          <span className="sessions__why">
            {lookupMessage(deleteReasonKey(failure.reason), {
              name: agentName,
              code: failure.reason,
            })}
          </span>
        </span>
      ))}
    </div>
  );
}

export function ProjectsAndSessions(props: ProjectsProps) {
  const view = sessionsView(props.sessions.state);
  const [disclosure, disclosureStore] = useLocalStore(disclosureReducer, initialDisclosure);
  const [selection, selectionStore] = useLocalStore(selectionReducer, emptySelection);
  const labelId = useId();
  const openable = props.status === "ready";
  const groups = view.kind === "sessions" ? view.groups : [];
  const listedKey =
    view.kind === "sessions"
      ? JSON.stringify(groups.flatMap((group) => group.sessions.map((one) => one.id)))
      : null;

  // Selected sessions that are no longer listed drop out of the selection.
  useEffect(() => {
    selectionStore.dispatch({
      type: "listed",
      ids: listedKey === null ? null : (JSON.parse(listedKey) as string[]),
    });
  }, [listedKey, selection.mode, selectionStore]);

  if (view.kind === "folders" || view.kind === "failed") {
    if (props.projects.length === 0 && !openable) return null;
    return (
      <>
        <RecentProjects props={props} openable={openable} />
        {view.kind === "failed" ? (
          <QuietFailure
            message={lookupMessage("main.sessions.failed")}
            retryLabel={lookupMessage("action.retry")}
            onRetry={() => void props.sessions.reload()}
          />
        ) : null}
      </>
    );
  }
  if (view.kind === "loading" || view.kind === "empty") {
    if (!openable) return null;
    return (
      <Section
        title={lookupMessage("main.sessions.title")}
        className="projects"
        action={<ChooseFolder onChoose={props.onChoose} />}
      >
        <p className="note" role="status">
          {lookupMessage(view.kind === "loading" ? "main.sessions.loading" : "main.sessions.empty")}
        </p>
      </Section>
    );
  }

  const send = (event: SelectionEvent) => selectionStore.dispatch(event);
  const picking: Picking | null = view.deletable ? { selection, send, labelId } : null;
  const picked = pickedSessions(selection, groups);
  const bar = view.deletable ? deleteBar(selection, picked.length) : null;
  const folders = firstOf(groups, PAGE_SIZE, disclosure.allFolders);
  const confirm = async () => {
    const chosen = pickedSessions(selection, groups);
    send({ type: "confirmed" });
    let failures: DeleteFailure[];
    try {
      failures = await props.onDelete(chosen);
    } catch (error) {
      logError("sessions: deleting failed unexpectedly", error);
      failures = allUnknown(chosen);
    }
    selectionStore.dispatch({ type: "settled", failures });
  };

  return (
    <Section
      title={lookupMessage("main.sessions.title")}
      className="projects"
      action={openable ? <ChooseFolder onChoose={props.onChoose} /> : undefined}
    >
      {view.deletable ? (
        <span id={labelId} className="visually-hidden">
          {lookupMessage("main.delete.pick")}
        </span>
      ) : null}
      {bar === null ? null : (
        <div className="sessions__bar">
          <span className="sessions__count" aria-live="polite">
            {lookupRef(bar.count)}
          </span>
          <Explained
            reason={bar.remove.blocked === null ? null : lookupMessage(bar.remove.blocked)}
          >
            <Button
              size="small"
              variant="danger"
              icon="trash"
              busy={bar.remove.busy}
              disabled={bar.remove.blocked !== null}
              onClick={() => send({ type: "asked", ids: picked.map((one) => one.id) })}
            >
              {lookupRef(bar.remove.label)}
            </Button>
          </Explained>
          <IconButton
            icon="close"
            size="small"
            label={lookupMessage("main.delete.clear")}
            reason={bar.clearBlocked === null ? null : lookupMessage(bar.clearBlocked)}
            disabled={bar.clearBlocked !== null}
            onClick={() => send({ type: "cleared" })}
          />
        </div>
      )}
      {selection.mode === "idle" && selection.failures.length > 0 ? (
        <Failures failures={selection.failures} agentName={props.agentName} />
      ) : null}
      <div className="list-box">
        {folders.shown.map((group, index) => (
          <FolderRow
            key={group.dir}
            group={group}
            index={index}
            open={disclosure.open === group.dir}
            allSessions={disclosure.allSessions}
            props={props}
            picking={picking}
            onToggle={() => disclosureStore.dispatch({ type: "toggled", dir: group.dir })}
            onMore={() => disclosureStore.dispatch({ type: "more-sessions" })}
          />
        ))}
      </div>
      {folders.more > 0 ? (
        <Button
          size="small"
          variant="quiet"
          className="projects__more"
          onClick={() => disclosureStore.dispatch({ type: "more-folders" })}
        >
          {lookupMessage("main.sessions.moreFolders", { count: folders.more })}
        </Button>
      ) : null}
      {selection.mode === "confirming" ? (
        <DeleteDialog
          agentName={props.agentName}
          selection={selection}
          groups={groups}
          onConfirm={() => void confirm()}
          onCancel={() => send({ type: "declined" })}
        />
      ) : null}
    </Section>
  );
}
