// The main window's page of one agent: header with its state and actions, the column of blocks,
// and the dialogs that stand before some operations.
import { lazy, memo, Suspense, useMemo } from "react";
import type { Agent, AgentConfig, AgentVersion, SessionList } from "../client/records";
import {
  AgentIcon,
  Banner,
  ErrorBanner,
  ExternalLink,
  IconButton,
  Menu,
  Pane,
  PaneActions,
  PaneName,
  StateChip,
  type IconName,
} from "../kit/index";
import { failureText } from "../presentation/errors";
import { lookupMessage, lookupRef } from "../messages/lookup";
import { NODE_DOWNLOAD_URL } from "../platform/links";
import { copyFor } from "../presentation/copy";
import { sessionGroupsOf } from "../presentation/sessions";
import { operationOf, readyOverview, recentsOf, type AppState } from "../state/appState";
import { useAppSelector, type LoaderBinding } from "../state/bindings";
import { useAgentConfig, useAgentSessions, useAgentVersions } from "../state/dataHooks";
import { IntentDialog } from "../dialogs/IntentDialog";
import { SignInDialog } from "../dialogs/SignInDialog";
import { ActionButton } from "./ActionButton";
import {
  buildAgentView,
  showsConfig,
  showsProjects,
  type AgentChip,
  type AgentView,
  type Block,
  type Strip,
} from "./agentView";
import { ChangesDisclosure, WhatHappens } from "./ChangesView";
import { ConfigSection } from "./ConfigSection";
import { SwitchDialog, UninstallDialog } from "./Dialogs";
import { confirmPending, usePageState, type PagePlatform, type PageState } from "./handlers";
import { downloadUnfinished, type InstallLog } from "./installLog";
import {
  BundledCode,
  DismissButton,
  InstallRows,
  Missing,
  type InstallViewProps,
} from "./InstallViews";
import { changeField, changeModel, deleteSessions, type InstallSink } from "./operations";
import { moreMenu, versionsLine } from "./pageRules";
import { ProjectsAndSessions } from "./ProjectsAndSessions";
import { ByokNote, LaunchCard, RouteListSection } from "./RouteBlocks";

// The model picker is opened on demand; the page draws without it.
const ModelPicker = lazy(() =>
  import("./ModelPicker").then((module) => ({ default: module.ModelPicker })),
);

const signedInOf = (state: AppState) => readyOverview(state)?.account != null;
const hostOf = (state: AppState) => readyOverview(state)?.gatewayHost ?? "";

const AgentTitle = memo(function AgentTitle({ agent, chip }: { agent: Agent; chip: AgentChip }) {
  return (
    <div className="detail__title">
      <AgentIcon agent={agent} size={22} />
      <PaneName id="detail-name">{agent.name}</PaneName>
      <StateChip tone={chip.tone}>
        {lookupMessage(chip.state)}
        {chip.route === null ? null : (
          <>
            {" · "}
            <strong className="detail__chip-route">{lookupRef(chip.route)}</strong>
          </>
        )}
      </StateChip>
    </div>
  );
});

interface BlockProps {
  agent: Agent;
  model: AgentView;
  signedIn: boolean;
  page: PageState;
  log: InstallLog | undefined;
  operation: ReturnType<typeof operationOf>;
  sessions: LoaderBinding<SessionList>;
  config: LoaderBinding<AgentConfig | null>;
  versions: readonly AgentVersion[];
  now: number;
}

function StripBanner({ strip, props }: { strip: Strip; props: BlockProps }) {
  return (
    <Banner
      tone={strip.tone}
      icon={strip.tone === "neutral" ? "info" : undefined}
      title={strip.title === null ? undefined : lookupRef(strip.title)}
      body={lookupRef(strip.body)}
      action={
        strip.action === null ? undefined : (
          <ActionButton
            action={strip.action}
            model={props.model}
            opening={props.page.opening}
            on={props.page.on}
          />
        )
      }
    />
  );
}

function Versions({ props }: { props: BlockProps }) {
  const line = versionsLine(props.agent, props.versions);
  return (
    <p
      className={
        line.update
          ? "detail__versions detail__versions--update note note--small"
          : "detail__versions note note--small"
      }
    >
      {line.parts.map(lookupRef).join(" · ")}
    </p>
  );
}

function BlockView({ block, props }: { block: Block; props: BlockProps }) {
  const { agent, model, page, signedIn } = props;
  const on = page.on;
  const installProps: InstallViewProps = {
    agent,
    model,
    log: props.log,
    operation: props.operation,
    opening: page.opening,
    on,
  };
  const routeProps = { agent, model, signedIn, opening: page.opening, on };
  switch (block.kind) {
    case "failure":
      return props.operation.state === "failed" ? (
        <ErrorBanner
          failure={failureText(props.operation.error)}
          action={<DismissButton on={on} />}
        />
      ) : null;
    case "node-needed":
      return (
        <Banner
          tone="warning"
          title={lookupMessage("main.node.title")}
          body={lookupMessage("main.node.body", { name: agent.name })}
          action={
            <span className="detail__banner-actions">
              <ExternalLink address={NODE_DOWNLOAD_URL} variant="default" icon="external">
                {lookupMessage("main.node.action")}
              </ExternalLink>
              <DismissButton on={on} />
            </span>
          }
        />
      );
    case "strip":
    case "routes-problem":
      return <StripBanner strip={block.strip} props={props} />;
    case "routes":
      return <RouteListSection list={block.list} title="main.route.title" props={routeProps} />;
    case "third-party":
      return (
        <RouteListSection list={block.list} title="main.thirdParty.title" props={routeProps} />
      );
    case "launch-card":
      return <LaunchCard props={routeProps} />;
    case "byok-note":
      return <ByokNote on={on} />;
    case "missing":
      return <Missing missing={block.missing} props={installProps} />;
    case "installs":
      return <InstallRows rows={block.rows} props={installProps} />;
    case "bundled-code":
      return <BundledCode row={block.row} props={installProps} />;
    case "experimental-note":
      return <p className="note">{lookupMessage("main.experimentalNote", { name: agent.name })}</p>;
    case "versions":
      return <Versions props={props} />;
    case "what-happens":
      return (
        <WhatHappens
          agentId={agent.id}
          name={agent.name}
          copy={copyFor(agent.id)}
          signedIn={signedIn}
        />
      );
    case "changes":
      return <ChangesDisclosure agentId={agent.id} />;
    case "config":
      return (
        <ConfigSection
          agentName={agent.name}
          connection={agent.connection}
          state={props.config.state}
          busy={props.operation.state !== "idle"}
          conflicts={page.conflicts}
          onRetry={() => void props.config.reload()}
          onReveal={on.reveal}
          onSetField={(field, option) =>
            void changeField(page.context, agent, field, option).then((conflicts) => {
              if (conflicts !== null) page.setConflicts(conflicts);
            })
          }
          onDismissConflicts={() => page.setConflicts([])}
        />
      );
    case "projects":
      return (
        <ProjectsAndSessions
          agentName={agent.name}
          projects={model.projects}
          sessions={props.sessions}
          routeName={model.routeName}
          status={page.opening !== null ? { blocked: "main.disabled.busy" } : model.openStatus}
          now={props.now}
          onOpen={on.openIn}
          onResume={on.resume}
          onChoose={on.choose}
          onDelete={async (picked) => {
            const failures = await deleteSessions(page.context, agent, picked);
            await props.sessions.reload();
            return failures;
          }}
        />
      );
  }
}

function PendingDialogView({
  agent,
  page,
  record,
}: {
  agent: Agent;
  page: PageState;
  record: InstallSink;
}) {
  const pending = page.pending;
  if (pending === null) return null;
  const onCancel = () => page.setPending(null);
  const onConfirm = () => confirmPending(page, agent, record);
  switch (pending.kind) {
    case "sign-in":
      return <SignInDialog agent={agent} onConfirm={onConfirm} onCancel={onCancel} />;
    case "uninstall":
      return (
        <UninstallDialog
          agent={agent}
          entry={pending.entry}
          onConfirm={onConfirm}
          onCancel={onCancel}
        />
      );
    case "switch":
      return (
        <SwitchDialog
          agent={agent}
          route={pending.route}
          onConfirm={onConfirm}
          onCancel={onCancel}
        />
      );
    case "intent":
      return (
        <IntentDialog
          agent={agent}
          copy={pending.copy}
          changes={pending.intent !== "disconnect"}
          onConfirm={onConfirm}
          onCancel={onCancel}
        />
      );
  }
}

function MoreMenu({ model, agent, page }: { model: AgentView; agent: Agent; page: PageState }) {
  const items = moreMenu(model);
  if (items.length === 0) return null;
  const on = page.on;
  return (
    <Menu
      align="right"
      items={items.map((item) => ({
        title: lookupMessage(item.title),
        icon: item.icon as IconName,
        danger: item.danger,
        separated: item.separated,
        disabled: item.disabled,
        onSelect: () => {
          const select = item.select;
          if (select.kind === "usage") on.showUsage();
          else if (select.kind === "reveal") {
            if (agent.configFile !== null) on.reveal(agent.configFile);
          } else if (select.kind === "disconnect") on.start("disconnect");
          else on.uninstall(select.surface);
        },
      }))}
      trigger={(trigger) => (
        <IconButton {...trigger} icon="more" label={lookupMessage("main.action.more")} />
      )}
    />
  );
}

function AgentPageView({
  agent,
  log,
  record,
  platform,
}: {
  agent: Agent;
  log: InstallLog | undefined;
  record: InstallSink;
  platform: PagePlatform;
}) {
  const operation = useAppSelector((state) => operationOf(state, agent.id));
  const recents = useAppSelector(recentsOf);
  const gatewayHost = useAppSelector(hostOf);
  const signedIn = useAppSelector(signedInOf);
  const sessions = useAgentSessions(showsProjects(agent) ? agent.id : null);
  const config = useAgentConfig(showsConfig(agent) ? agent.id : null);
  const { versions } = useAgentVersions(agent);
  const projects = showsProjects(agent);
  const groups = useMemo(
    () => (projects ? sessionGroupsOf(sessions.state) : undefined),
    [projects, sessions.state],
  );
  const model = useMemo(
    () =>
      buildAgentView({
        agent,
        operation,
        recents,
        gatewayHost,
        ...(groups === undefined ? {} : { sessionGroups: groups }),
        downloadUnfinished: downloadUnfinished(log),
        track: log?.track ?? null,
        signedIn,
      }),
    [agent, operation, recents, gatewayHost, groups, log, signedIn],
  );
  const page = usePageState(agent, model, signedIn, record, platform);
  const props: BlockProps = {
    agent,
    model,
    signedIn,
    page,
    log,
    operation,
    sessions,
    config,
    versions,
    now: Date.now(),
  };
  const after = page.picking ? (
    <Suspense fallback={null}>
      <ModelPicker
        agentName={agent.name}
        current={model.model.value}
        note={model.model.note}
        onCancel={() => page.setPicking(false)}
        onPick={(model) => {
          page.setPicking(false);
          void changeModel(page.context, agent, model).then((conflicts) => {
            if (conflicts !== null) page.setConflicts(conflicts);
          });
        }}
      />
    </Suspense>
  ) : (
    <PendingDialogView agent={agent} page={page} record={record} />
  );
  return (
    <Pane
      className="detail"
      labelledBy="detail-name"
      header={
        <>
          <AgentTitle agent={agent} chip={model.chip} />
          <PaneActions>
            {model.header === null ? null : (
              <ActionButton
                action={model.header}
                model={model}
                opening={page.opening}
                on={page.on}
              />
            )}
            <MoreMenu model={model} agent={agent} page={page} />
          </PaneActions>
        </>
      }
      after={after}
    >
      {model.blocks.map((block) => (
        <BlockView key={block.kind} block={block} props={props} />
      ))}
    </Pane>
  );
}

/** One agent's page; redrawn only when its agent, its install log or its record change. */
export const AgentPage = memo(AgentPageView);
