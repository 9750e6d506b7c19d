import {
  EmptyState,
  ErrorBanner,
  IconButton,
  Pane,
  PaneActions,
  PaneName,
  SignInPrompt,
  PaneVersions,
  SearchField,
  Spinner,
  Waiting,
} from "../kit";
import { useEffect, useState } from "react";
import type { ModelFamily } from "../presentation/modelGroups";
import { readyOverview, type AppState } from "../state/appState";
import { useActions, useAppSelector, useSpeed } from "../state/bindings";
import { useClock } from "../state/clock";
import { useBridge } from "../state/page";
import { useModelList } from "../state/modelList";
import type { SpeedTarget } from "../state/speed";
import { markExplained, readExplained } from "./explained";
import { FamilySection } from "./FamilySection";
import { modelsView, signedOutView, type SummaryView } from "./modelsView";

const CLOCK_MS = 60_000;
const TITLE_ID = "models-title";

const signedInOf = (state: AppState) => readyOverview(state)?.account != null;

function Summary({
  summary,
  onRun,
}: {
  summary: SummaryView;
  onRun: (target: SpeedTarget) => void;
}) {
  switch (summary.kind) {
    case "none":
      return null;
    case "failed":
      return (
        <ErrorBanner
          title={summary.title}
          failure={summary.failure}
          onRetry={() => onRun(summary.target)}
        />
      );
    case "billing":
      return (
        <p className="models__summary" role="status">
          {summary.text}
        </p>
      );
    case "running":
      return (
        <p className="models__summary" role="status">
          <Spinner label={null} />
          {summary.text}
        </p>
      );
    case "done":
      return (
        <p className="models__summary" role="status">
          {summary.text}
          <IconButton
            icon="refresh"
            size="small"
            label={summary.again.label}
            onClick={() => onRun(summary.again.target)}
          />
        </p>
      );
  }
}

function SignedOut() {
  const actions = useActions();
  const view = signedOutView();
  return (
    <Pane
      className="models"
      labelledBy={TITLE_ID}
      header={<PaneName id={TITLE_ID}>{view.pageTitle}</PaneName>}
    >
      <SignInPrompt
        title={view.title}
        body={view.body}
        action={view.action}
        onSignIn={() => actions.show("login")}
      />
    </Pane>
  );
}

function ModelList() {
  const list = useModelList();
  const { store: speedStore, state: speed } = useSpeed();
  const [query, setQuery] = useState("");
  const [expanded, setExpanded] = useState<ReadonlySet<ModelFamily>>(() => new Set());
  const storage = useBridge().storage();
  const [explained, setExplained] = useState(() => readExplained(storage));
  const [now, renew] = useClock(CLOCK_MS);
  useEffect(renew, [speed, renew]);

  const { header, body } = modelsView({
    list: list.state,
    query,
    expanded,
    speed,
    explained,
    now,
  });

  const run = (target: SpeedTarget) => {
    markExplained(storage);
    setExplained(true);
    void speedStore.run(target);
  };
  const expand = (family: ModelFamily) => setExpanded((open) => new Set(open).add(family));

  let content;
  switch (body.kind) {
    case "loading":
      content = <Waiting status={body.status} />;
      break;
    case "failed":
      content = <ErrorBanner failure={body.failure} onRetry={() => void list.reload()} />;
      break;
    case "empty":
      content = <EmptyState title={body.title} body={body.body} />;
      break;
    case "list":
      content = (
        <>
          <Summary summary={body.summary} onRun={run} />
          {body.matches === null ? null : (
            <p className="visually-hidden" role="status">
              {body.matches}
            </p>
          )}
          {body.noMatch !== null ? (
            <EmptyState title={body.noMatch.title} body={body.noMatch.body} />
          ) : (
            <>
              <div className="models__grid">
                {body.sections.map((section) => (
                  <FamilySection
                    key={section.family}
                    section={section}
                    onTest={(model) => run({ kind: "model", model })}
                    onMore={expand}
                  />
                ))}
              </div>
              <p className="note models__footnote">{body.footnote}</p>
            </>
          )}
        </>
      );
  }

  return (
    <Pane
      className="models"
      labelledBy={TITLE_ID}
      header={
        <>
          <PaneName id={TITLE_ID}>{header.title}</PaneName>
          <PaneVersions>{header.count}</PaneVersions>
          <PaneActions>
            <div className="models__tools">
              <div className="models__search">
                <SearchField
                  id="models-search"
                  label={header.searchLabel}
                  value={query}
                  onChange={setQuery}
                  disabled={header.controlsDisabled}
                />
              </div>
              <IconButton
                icon="gauge"
                label={header.testDefaults.label}
                busy={header.testDefaults.busy}
                disabled={header.controlsDisabled}
                onClick={() => run({ kind: "default" })}
              />
            </div>
          </PaneActions>
        </>
      }
    >
      {content}
    </Pane>
  );
}

/** The main view "models": the gateway's models by family, and their speed tests. */
export function ModelsPage() {
  const signedIn = useAppSelector(signedInOf);
  return signedIn ? <ModelList /> : <SignedOut />;
}
