import {
  Button,
  cx,
  EmptyState,
  ErrorBanner,
  Icon,
  IconButton,
  Pane,
  PaneActions,
  PaneName,
  PaneVersions,
  Section,
  Waiting,
} from "../kit";
import { useState } from "react";
import { IntentDialog } from "../dialogs/IntentDialog";
import { SignInDialog } from "../dialogs/SignInDialog";
import type { Agent, DoctorReport } from "../client/records";
import type { DialogCopy } from "../presentation/copy";
import { logError } from "../messages/logger";
import type { AppState } from "../state/appState";
import { useActions, useAppSelector, useAppStore, useLoader } from "../state/bindings";
import { useClock } from "../state/clock";
import { loadedValue } from "../state/loader";
import {
  doctorView,
  fixRequest,
  type CheckRowView,
  type FixFailure,
  copyToast,
  fixedToast,
  reportLabels,
} from "./doctorView";
import { doctorReportText } from "./report";

/** The report is reused for ten minutes; the rail reads the same cache entry. */
export const DOCTOR_MAX_AGE_MS = 600_000;
const CLOCK_MS = 60_000;
const TITLE_ID = "doctor-title";

type OpenDialog =
  | { kind: "none" }
  | { kind: "intent"; agent: Agent; copy: DialogCopy }
  | { kind: "sign-in"; agent: Agent };

const wholeState = (state: AppState) => state;

function CheckRow({ row, onFix }: { row: CheckRowView; onFix: (agent: string) => void }) {
  const { fix } = row;
  return (
    <li className={cx("doctor__check", row.failing && "doctor__check--failing")}>
      <Icon name={row.icon} size={18} className={`doctor__status doctor__status--${row.status}`} />
      <div className="doctor__text">
        <p className="doctor__message">
          <span className="visually-hidden">{row.statusText}: </span>
          {row.message}
        </p>
        {row.tag === null ? null : <p className="doctor__tag">{row.tag}</p>}
        {row.hint === null ? null : <p className="doctor__hint note">{row.hint}</p>}
      </div>
      {fix === null ? null : (
        <IconButton
          icon="wrench"
          size="small"
          variant="accent"
          label={fix.label}
          busy={fix.busy}
          reason={fix.blocked}
          disabled={fix.blocked !== null}
          onClick={() => onFix(fix.agent)}
        />
      )}
    </li>
  );
}

/** The main view "doctor": the program's health checks, their fixes and the copyable report. */
export function DoctorPage() {
  const actions = useActions();
  const store = useAppStore();
  const state = useAppSelector(wholeState);
  const report = useLoader<DoctorReport>(() => actions.doctor(), {
    cacheKey: "doctor",
    maxAgeMs: DOCTOR_MAX_AGE_MS,
  });
  const [fixFailure, setFixFailure] = useState<FixFailure | null>(null);
  const [dialog, setDialog] = useState<OpenDialog>({ kind: "none" });
  const [now, renew] = useClock(CLOCK_MS);
  const view = doctorView({ report: report.state, state, fixFailure, now });

  const recheck = () => {
    setFixFailure(null);
    void report.reload().then(renew);
  };

  const runFix = async (agent: Agent) => {
    setFixFailure(null);
    try {
      const result = await actions.connect(agent.id, { record: false });
      if (result.ok) {
        actions.toast(fixedToast(agent.name));
      } else {
        setFixFailure({ name: agent.name, error: result.error });
      }
    } catch (error) {
      logError(`doctor: fix ${agent.id} failed`, error);
      setFixFailure({ name: agent.name, error });
    }
    await report.reload();
    renew();
  };

  const requestFix = (agentId: string) => {
    const request = fixRequest(agentId, store.getSnapshot());
    switch (request.kind) {
      case "none":
        return;
      case "sign-in":
        setDialog({ kind: "sign-in", agent: request.agent });
        return;
      case "intent":
        setDialog({ kind: "intent", agent: request.agent, copy: request.copy });
        return;
      case "run":
        void runFix(request.agent);
    }
  };

  const copyReport = async () => {
    const loaded = loadedValue(report.state);
    if (loaded === undefined) return;
    const text = doctorReportText(loaded.value, reportLabels());
    try {
      await navigator.clipboard.writeText(text);
      actions.toast(copyToast(true));
    } catch (error) {
      logError("doctor: could not copy the report", error);
      actions.toast(copyToast(false));
    }
  };

  const close = () => setDialog({ kind: "none" });
  const { header, content } = view;

  let body;
  switch (content.kind) {
    case "loading":
      body = <Waiting status={content.status} />;
      break;
    case "failed":
      body = <ErrorBanner failure={content.failure} onRetry={recheck} />;
      break;
    case "empty":
      body = (
        <>
          <EmptyState
            title={content.title}
            body={content.body}
            action={<Button onClick={recheck}>{content.action}</Button>}
          />
          <p className="note">{content.footnote}</p>
        </>
      );
      break;
    case "checks":
      body = (
        <>
          {content.sections.map((section) => (
            <Section key={section.group} title={section.title}>
              <ul className="doctor__checks">
                {section.rows.map((row) => (
                  <CheckRow key={row.id} row={row} onFix={requestFix} />
                ))}
              </ul>
            </Section>
          ))}
          <p className="note">{content.footnote}</p>
        </>
      );
  }

  return (
    <Pane
      className="doctor"
      labelledBy={TITLE_ID}
      header={
        <>
          <PaneName id={TITLE_ID}>{header.title}</PaneName>
          {header.counts.length === 0 ? null : (
            <div className="doctor__counters" role="group" aria-label={header.countsLabel}>
              {header.counts.map((pill) => (
                <span
                  key={pill.status}
                  className={`doctor__counter doctor__counter--${pill.status}`}
                >
                  {pill.text}
                </span>
              ))}
            </div>
          )}
          <PaneVersions>{header.checkedAt}</PaneVersions>
          <PaneActions>
            <IconButton
              icon="copy"
              label={header.copy.label}
              reason={header.copy.blocked}
              disabled={header.copy.blocked !== null}
              onClick={() => void copyReport()}
            />
            <IconButton
              icon="refresh"
              label={header.recheck.label}
              busy={header.recheck.busy}
              onClick={recheck}
            />
          </PaneActions>
        </>
      }
    >
      <div className="doctor__body">
        {view.fixFailure === null ? null : (
          <ErrorBanner title={view.fixFailure.title} failure={view.fixFailure.failure} />
        )}
        {body}
      </div>
      {dialog.kind === "sign-in" ? (
        <SignInDialog
          agent={dialog.agent}
          onCancel={close}
          onConfirm={() => {
            close();
            actions.show("login");
          }}
        />
      ) : null}
      {dialog.kind === "intent" ? (
        <IntentDialog
          agent={dialog.agent}
          copy={dialog.copy}
          changes
          onCancel={close}
          onConfirm={() => {
            const { agent } = dialog;
            close();
            void runFix(agent);
          }}
        />
      ) : null}
    </Pane>
  );
}
