// The install side of the page: progress of a run (stage, download bar, command and output), the
// install rows, the missing-app panel and the code component of a desktop app.
import { useState } from "react";
import type { Agent } from "../client/records";
import {
  AgentIcon,
  ErrorBanner,
  IconButton,
  ListBox,
  ListRow,
  Section,
  Spinner,
} from "../kit/index";
import { failureText } from "../presentation/errors";
import { lookupMessage } from "../messages/lookup";
import type { OperationEntry } from "../state/appState";
import { ActionButton, type Opening } from "./ActionButton";
import type { AgentView } from "./agentView";
import type { PageHandlers } from "./handlers";
import { downloadLine, receivedOf, type InstallLog } from "./installLog";
import type { BundledCodeRow, InstallPhase, InstallRow, MissingPanel } from "./installs";
import { stageText } from "./pageRules";

export interface InstallViewProps {
  agent: Agent;
  model: AgentView;
  log: InstallLog | undefined;
  operation: OperationEntry;
  opening: Opening;
  on: PageHandlers;
}

/** The lines, drawn only while the disclosure is open (up to 400 of them). */
function OutputDisclosure({ lines }: { lines: readonly string[] }) {
  const [open, setOpen] = useState(false);
  return (
    <details className="install__output" onToggle={(event) => setOpen(event.currentTarget.open)}>
      <summary>{lookupMessage("main.install.output")}</summary>
      {open ? (
        <pre className="install__lines mono selectable" tabIndex={0}>
          {lines.length > 0 ? lines.join("\n") : lookupMessage("main.install.noOutput")}
        </pre>
      ) : null}
    </details>
  );
}

function DownloadBar({ log }: { log: InstallLog }) {
  const received = receivedOf(log);
  const samples =
    log.samples.length > 0 || log.floor === null ? log.samples : [{ at: 0, received: log.floor }];
  const line = downloadLine(samples, log.total);
  const known = log.total !== null && received !== null;
  return (
    <>
      <progress
        className="install__bar"
        aria-label={lookupMessage("main.install.stage.download")}
        {...(known ? { max: log.total ?? 0, value: received ?? 0 } : {})}
      />
      <p className="install__hint" aria-live="polite">
        {line === "" ? lookupMessage("main.install.hint") : line}
      </p>
    </>
  );
}

function CommandView({ log }: { log: InstallLog | undefined }) {
  if (log === undefined || log.command === null || log.stage !== null) return null;
  return (
    <>
      <code className="install__command mono selectable">{log.command}</code>
      <OutputDisclosure lines={log.lines} />
    </>
  );
}

function RunningView({ log }: { log: InstallLog | undefined }) {
  if (log?.stage === "download") return <DownloadBar log={log} />;
  return <CommandView log={log} />;
}

/** The missing-app panel's view of a run: its stage, or the command with a spinner. */
function InstallPanel({ log }: { log: InstallLog | undefined }) {
  const title = lookupMessage(stageText(log));
  if (log?.stage != null) {
    const download = log.stage === "download";
    return (
      <div className="install missing__progress">
        <div className="install__status">
          {download ? null : <Spinner label={null} />}
          <span className="install__title" role="status">
            {title}
          </span>
        </div>
        {download ? (
          <DownloadBar log={log} />
        ) : (
          <p className="install__hint">{lookupMessage("main.install.hint")}</p>
        )}
      </div>
    );
  }
  return (
    <div className="install missing__progress">
      {log?.command != null ? (
        <code className="install__command mono selectable">{log.command}</code>
      ) : null}
      <div className="install__status">
        <Spinner label={null} />
        <span className="install__title" role="status">
          {title}
        </span>
      </div>
      <p className="install__hint">{lookupMessage("main.install.hint")}</p>
      <OutputDisclosure lines={log?.lines ?? []} />
    </div>
  );
}

export function DismissButton({ on }: { on: PageHandlers }) {
  return (
    <IconButton
      icon="close"
      label={lookupMessage("main.action.acknowledge")}
      onClick={on.dismiss}
    />
  );
}

function FailureWithCommand({ props }: { props: InstallViewProps }) {
  if (props.operation.state !== "failed") return null;
  return (
    <>
      <ErrorBanner
        failure={failureText(props.operation.error)}
        action={<DismissButton on={props.on} />}
      />
      <CommandView log={props.log} />
    </>
  );
}

/** What stands under a row or a panel: the running view, or the failure with its command. */
function PhaseView({ phase, props }: { phase: InstallPhase; props: InstallViewProps }) {
  if (phase === "running") return <RunningView log={props.log} />;
  if (phase === "failed") return <FailureWithCommand props={props} />;
  return null;
}

function rowDetail(row: InstallRow, log: InstallLog | undefined) {
  if (row.phase === "running") {
    return <span role="status">{lookupMessage(stageText(log))}</span>;
  }
  if (row.installed) {
    return row.version === null
      ? lookupMessage("main.version.installedUnknown")
      : lookupMessage("main.version.installed", { version: row.version });
  }
  return lookupMessage("main.installs.absent");
}

function RowActionsOf({
  phase,
  action,
  props,
}: {
  phase: InstallPhase;
  action: InstallRow["action"];
  props: InstallViewProps;
}) {
  return (
    <>
      {phase === "running" ? <Spinner /> : null}
      {action === null ? null : (
        <ActionButton
          action={action}
          model={props.model}
          opening={props.opening}
          on={props.on}
          small
        />
      )}
    </>
  );
}

export function InstallRows({ rows, props }: { rows: InstallRow[]; props: InstallViewProps }) {
  return (
    <Section title={lookupMessage("main.installs.title")}>
      <ListBox>
        {rows.map((row) => (
          <ListRow
            key={row.surface}
            title={lookupMessage(`main.installs.${row.surface}`)}
            detail={rowDetail(row, props.log)}
            note={row.note === null ? undefined : lookupMessage(row.note)}
            actions={<RowActionsOf phase={row.phase} action={row.action} props={props} />}
            below={row.phase === null ? undefined : <PhaseView phase={row.phase} props={props} />}
          />
        ))}
      </ListBox>
    </Section>
  );
}

export function BundledCode({ row, props }: { row: BundledCodeRow; props: InstallViewProps }) {
  return (
    <Section title={lookupMessage("main.bundled.title")}>
      <ListBox>
        <ListRow
          title={lookupMessage("main.bundled.name", { version: row.version })}
          detail={
            row.phase === "running" ? (
              <span role="status">{lookupMessage(stageText(props.log))}</span>
            ) : (
              lookupMessage("main.bundled.stuck")
            )
          }
          note={lookupMessage("main.bundled.note")}
          actions={<RowActionsOf phase={row.phase} action={row.action} props={props} />}
          below={row.phase === null ? undefined : <PhaseView phase={row.phase} props={props} />}
        />
      </ListBox>
    </Section>
  );
}

export function Missing({ missing, props }: { missing: MissingPanel; props: InstallViewProps }) {
  const { agent } = props;
  return (
    <div className="missing">
      <AgentIcon agent={agent} size={48} />
      <p className="missing__body">{lookupMessage(missing.body, { name: agent.name })}</p>
      {missing.action === null ? null : (
        <ActionButton
          action={missing.action}
          model={props.model}
          opening={props.opening}
          on={props.on}
        />
      )}
      {missing.phase === "running" ? <InstallPanel log={props.log} /> : null}
      {missing.phase === "failed" ? <FailureWithCommand props={props} /> : null}
      {missing.launchNote ? (
        <p className="missing__note note">
          {lookupMessage("main.launchNote", { name: agent.name })}
        </p>
      ) : null}
    </div>
  );
}
