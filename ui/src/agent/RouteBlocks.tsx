// The route blocks of the page: the list of the agent's own settings, the gateway and third-party
// routes, the launch card of an agent that uses the gateway only when opened from here, and the
// note that custom routes work without signing in.
import type { Agent, AgentRoute } from "../client/records";
import {
  AgentIcon,
  Banner,
  BrandLogo,
  Button,
  cx,
  Icon,
  IconButton,
  Section,
  StateChip,
} from "../kit/index";
import { lookupMessage, lookupRef } from "../messages/lookup";
import { ActionButton, type Opening } from "./ActionButton";
import type { AgentView } from "./agentView";
import type { PageHandlers } from "./handlers";
import { routeSource } from "./pageRules";
import { hasThirdParty, type RouteControl, type RouteList, type RouteRow } from "./routeList";

export interface RouteProps {
  agent: Agent;
  model: AgentView;
  signedIn: boolean;
  opening: Opening;
  on: PageHandlers;
}

export function BrandMark() {
  return <BrandLogo kind="mark" className="brand-mark" />;
}

/** A route's host and, for a route the user added, its source. */
export function routeDetail(route: AgentRoute): string {
  const source = routeSource(route);
  return source === null ? route.host : `${route.host} · ${lookupRef(source)}`;
}

function Control({
  control,
  gateway,
  props,
}: {
  control: RouteControl;
  gateway: boolean;
  props: RouteProps;
}) {
  switch (control.kind) {
    case "none":
      return null;
    case "in-use":
      return (
        <StateChip tone={gateway ? "success" : "neutral"}>{lookupMessage(control.label)}</StateChip>
      );
    case "action":
      return (
        <ActionButton
          action={control.action}
          model={props.model}
          opening={props.opening}
          on={props.on}
          small
        />
      );
  }
}

function RouteItem({
  row,
  gatewayActive,
  props,
}: {
  row: RouteRow;
  gatewayActive: boolean;
  props: RouteProps;
}) {
  const { agent, model, on } = props;
  if (row.id === "missing") {
    return (
      <li className="route route--attention">
        <span className="route__mark">
          <Icon name="warning" />
        </span>
        <span className="route__text">
          <span className="route__title">{row.routeId}</span>
          <span className="route__subtitle route__subtitle--wrap">
            {lookupMessage("main.thirdParty.missing")}
          </span>
        </span>
      </li>
    );
  }
  const active = row.state === "in-use";
  const className = cx(
    "route",
    active && "route--active",
    gatewayActive && "route--gateway",
    row.state === "attention" && "route--attention",
  );
  if (row.id === "route") {
    return (
      <li className={className} aria-current={active || undefined}>
        <span className="route__mark">
          <Icon name="route" />
        </span>
        <span className="route__text">
          <span className="route__title">{row.route.name}</span>
          <span className="route__subtitle">{routeDetail(row.route)}</span>
        </span>
        <span className="route__state">
          <Control control={row.control} gateway={false} props={props} />
        </span>
      </li>
    );
  }
  const gateway = row.id === "gateway";
  const subtitle = lookupRef(row.subtitle);
  return (
    <li className={className} aria-current={active || undefined}>
      <span className="route__mark">
        {gateway ? <BrandMark /> : <AgentIcon agent={agent} size={24} />}
      </span>
      <span className="route__text">
        <span className="route__title">
          {gateway
            ? lookupMessage("main.route.gateway")
            : lookupMessage("main.route.own.title", { name: agent.name })}
        </span>
        <span className="route__subtitle" title={subtitle}>
          {subtitle}
        </span>
      </span>
      <span className="route__state">
        {gateway && active && model.model.changeable ? (
          <IconButton
            icon="pencil"
            size="small"
            label={lookupMessage("tip.changeModel")}
            onClick={on.pickModel}
          />
        ) : null}
        <Control control={row.control} gateway={gateway} props={props} />
      </span>
    </li>
  );
}

export function RouteListSection({
  list,
  title,
  props,
}: {
  list: RouteList;
  title: "main.route.title" | "main.thirdParty.title";
  props: RouteProps;
}) {
  const { agent, signedIn, on } = props;
  const manage = hasThirdParty(list) || (!signedIn && agent.id !== "workbuddy");
  const gatewayActive = list.rows.some((row) => row.id === "gateway" && row.state === "in-use");
  const key = (row: RouteRow) =>
    row.id === "route" ? row.route.id : row.id === "missing" ? `missing:${row.routeId}` : row.id;
  return (
    <Section
      title={lookupMessage(title)}
      action={
        manage ? (
          <IconButton
            icon="gear"
            size="small"
            label={lookupMessage("tip.manageRoutes")}
            onClick={on.manageRoutes}
          />
        ) : undefined
      }
    >
      <ul className="routes">
        {list.rows.map((row) => (
          <RouteItem
            key={key(row)}
            row={row}
            gatewayActive={gatewayActive && row.id === "gateway"}
            props={props}
          />
        ))}
      </ul>
      {list.back === null ? null : (
        <p className="note">
          <ActionButton
            action={list.back}
            model={props.model}
            opening={props.opening}
            on={on}
            small
          />
        </p>
      )}
    </Section>
  );
}

export function LaunchCard({ props }: { props: RouteProps }) {
  const { agent, signedIn, on } = props;
  return (
    <Section title={lookupMessage("main.route.title")}>
      <ul className="routes">
        <li className="route route--note">
          <span className="route__mark">
            <BrandMark />
          </span>
          <span className="route__text">
            <span className="route__title">{lookupMessage("main.launch.title")}</span>
            <span className="route__subtitle route__subtitle--wrap">
              {lookupMessage("main.launchNote", { name: agent.name })}
            </span>
          </span>
          {!signedIn && agent.routeId === null ? (
            <Button size="small" onClick={on.signIn}>
              {lookupMessage("action.signInToYutAI")}
            </Button>
          ) : null}
        </li>
      </ul>
    </Section>
  );
}

export function ByokNote({ on }: { on: PageHandlers }) {
  return (
    <Banner
      icon="route"
      body={lookupMessage("main.route.byokHint")}
      action={
        <Button size="small" onClick={on.manageRoutes}>
          {lookupMessage("main.route.byokAction")}
        </Button>
      }
    />
  );
}
