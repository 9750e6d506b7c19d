// The tray popover's root view: the account line, what needs attention, the apps with their
// projects, and the footer; sized to its content and reset on every showing.
import { useMemo, useRef, useState } from "react";
import { ErrorBanner } from "../kit/Banner";
import { Spinner } from "../kit/Spinner";
import { lookupMessage } from "../messages/lookup";
import { failureText } from "../presentation/errors";
import { sessionsView } from "../presentation/sessions";
import { useActions, useAppSelector, useLocalStore } from "../state/bindings";
import { useAgentSessions } from "../state/dataHooks";
import { useBridge } from "../state/page";
import { usePopoverKeys, usePopoverReset, usePopoverSizing } from "./hooks";
import { popoverModel, type PopoverAction } from "./model";
import { runDirect, runRowAction, type PopoverSurroundings } from "./perform";
import { PopoverFooter } from "./PopoverFooter";
import { PopoverHeader } from "./PopoverHeader";
import { AppsList, AttentionList } from "./PopoverRows";
import { expandedReducer, IDLE, openStepReducer } from "./steps";

export function PopoverApp() {
  const shell = useBridge();
  const overview = useAppSelector((state) => state.overview);
  const actions = useActions();
  const [step, stepStore] = useLocalStore(openStepReducer, IDLE);
  const [expanded, expandedStore] = useLocalStore(expandedReducer, null);
  const [surroundings] = useState<PopoverSurroundings>(() => ({
    open: (agent, options) => actions.open(agent, options),
    showMain: (navigation) => shell.showMain(navigation),
    quit: () => shell.quit(),
  }));

  const ready = overview.status === "ready" ? overview.overview : null;
  const model = useMemo(() => (ready === null ? null : popoverModel(ready)), [ready]);
  const expandedRow = model?.rows.find(
    (row) => row.key === expanded && row.choice.kind === "projects",
  );
  const sessions = useAgentSessions(expandedRow?.agent.id ?? null);

  const panel = useRef<HTMLDivElement>(null);
  const body = useRef<HTMLDivElement>(null);
  const content = useRef<HTMLDivElement>(null);
  usePopoverKeys(panel, expandedStore, shell);
  usePopoverSizing(panel, body, content, shell);
  usePopoverReset(body, stepStore, expandedStore, shell);

  const runRow = (row: { key: string; name: string }, action: PopoverAction) =>
    void runRowAction(stepStore, surroundings, row, action);
  const runButton = (action: PopoverAction) => runDirect(surroundings, action);

  return (
    <div className="popover" ref={panel}>
      <h1 className="visually-hidden">{lookupMessage("popover.title")}</h1>
      <PopoverHeader model={model} onAction={runButton} />
      <div className="popover__body" ref={body}>
        <div className="popover__content" ref={content}>
          {overview.status === "loading" ? (
            <div className="popover__waiting">
              <Spinner size="large" label={null} />
              <p className="note" role="status">
                {lookupMessage("overview.loading")}
              </p>
            </div>
          ) : overview.status === "failed" ? (
            <ErrorBanner
              failure={failureText(overview.error)}
              onRetry={() => void actions.refresh()}
            />
          ) : model === null ? null : (
            <>
              <AttentionList items={model.attention} step={step} onRun={runRow} />
              <AppsList
                rows={model.rows}
                step={step}
                expanded={expanded}
                sessions={sessionsView(sessions.state)}
                onRun={runRow}
                onToggle={(row) => expandedStore.dispatch({ type: "toggled", row })}
                onRetrySessions={() => void sessions.reload()}
              />
            </>
          )}
        </div>
      </div>
      <PopoverFooter onAction={runButton} />
    </div>
  );
}
