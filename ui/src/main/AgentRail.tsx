import { useId } from "react";
import type { Agent, Overview } from "../client/records";
import { AgentIcon } from "../kit/AgentIcon";
import { Icon } from "../kit/icons";
import { NavRow } from "../kit/NavRow";
import { lookupMessage } from "../messages/lookup";
import { railMark } from "../presentation/display";
import { formatWholeMoney } from "../presentation/format";
import { pageAgent, railGroups, type RailGroup } from "../state/appState";
import { useActions, useAppSelector, useCachedValue } from "../state/bindings";
import { doctorProblems, railBalance } from "./rail";
import { RailFrame } from "./RailFrame";

const pageAgentId = (state: Parameters<typeof pageAgent>[0]) => pageAgent(state)?.id;
const currentView = (state: Parameters<typeof pageAgent>[0]) => state.view;

function AgentRow({
  agent,
  collapsed,
  current,
  onSelect,
}: {
  agent: Agent;
  collapsed: boolean;
  current: boolean;
  onSelect: (id: string) => void;
}) {
  const mark = railMark(agent);
  const dotted = mark.mark === "dot";
  return (
    <NavRow
      label={agent.name}
      icon={<AgentIcon agent={agent} size={20} />}
      hint={lookupMessage(mark.hint)}
      dimmed={mark.dimmed}
      {...(dotted ? { mark: "dot" as const, status: lookupMessage(mark.label) } : {})}
      compact={collapsed}
      current={current}
      onClick={() => onSelect(agent.id)}
    />
  );
}

function Group({
  group,
  collapsed,
  currentId,
  onSelect,
}: {
  group: RailGroup;
  collapsed: boolean;
  currentId: string | undefined;
  onSelect: (id: string) => void;
}) {
  const titleId = useId();
  return (
    <div className="rail__group" role="group" aria-labelledby={titleId}>
      <h2 className={collapsed ? "visually-hidden" : "rail__group-title"} id={titleId}>
        <span className="rail__group-name">{lookupMessage(`rail.group.${group.id}`)}</span>{" "}
        <span className="rail__count">{group.agents.length}</span>
      </h2>
      <ul className="rail__agents">
        {group.agents.map((agent) => (
          <li key={agent.id}>
            <AgentRow
              agent={agent}
              collapsed={collapsed}
              current={agent.id === currentId}
              onSelect={onSelect}
            />
          </li>
        ))}
      </ul>
    </div>
  );
}

/** The update controller's news for the settings row: whether a newer release is known. */
export interface AgentRailProps {
  overview: Overview;
  collapsed: boolean;
  onToggle: () => void;
  updateAvailable?: boolean;
}

export function AgentRail({
  overview,
  collapsed,
  onToggle,
  updateAvailable = false,
}: AgentRailProps) {
  const actions = useActions();
  const view = useAppSelector(currentView);
  const pageId = useAppSelector(pageAgentId);
  const currentId = view === "agent" ? pageId : undefined;
  const problems = doctorProblems(useCachedValue("doctor"));
  const balance = railBalance(overview.account);

  const footer = (
    <>
      <hr className="rail__separator" />
      <NavRow
        label={lookupMessage("rail.doctor")}
        icon={<Icon name="pulse" size={18} />}
        current={view === "doctor"}
        compact={collapsed}
        {...(problems !== undefined && problems > 0
          ? {
              status: String(problems),
              tone: "warning" as const,
              hint: lookupMessage("rail.doctor.problems", { count: problems }),
            }
          : {})}
        onClick={() => actions.show("doctor")}
      />
      <NavRow
        label={lookupMessage("rail.models")}
        icon={<Icon name="layers" size={18} />}
        current={view === "models"}
        compact={collapsed}
        onClick={() => actions.show("models")}
      />
      <NavRow
        label={lookupMessage("rail.usage")}
        icon={<Icon name="bars" size={18} />}
        current={view === "usage"}
        compact={collapsed}
        {...(balance !== null
          ? { status: lookupMessage("rail.balance", { amount: formatWholeMoney(balance) }) }
          : {})}
        onClick={() => actions.show("usage")}
      />
      <NavRow
        label={lookupMessage("rail.settings")}
        icon={<Icon name="gear" size={18} />}
        hint={lookupMessage("rail.settings.hint")}
        compact={collapsed}
        {...(updateAvailable
          ? { mark: "dot" as const, status: lookupMessage("update.badge") }
          : {})}
        onClick={() => actions.openSettings()}
      />
    </>
  );

  return (
    <RailFrame
      label={lookupMessage("rail.label")}
      collapsed={collapsed}
      onToggle={onToggle}
      tools={railGroups(overview).map((group) => (
        <Group
          key={group.id}
          group={group}
          collapsed={collapsed}
          currentId={currentId}
          onSelect={actions.select}
        />
      ))}
      footer={footer}
    />
  );
}
