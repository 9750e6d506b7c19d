// The dialogs that stand before some operations on the agent page alone: uninstalling and switching
// a route.
import type { Agent } from "../client/records";
import { AgentIcon, ConfirmDialog } from "../kit/index";
import { lookupMessage, lookupRef } from "../messages/lookup";
import type { RouteTarget } from "./actions";
import type { UninstallEntry } from "./installs";
import { routeLabel } from "./operations";
import { switchDialog, uninstallDialog, type DialogPointModel } from "./pageRules";
import { routeDetail } from "./RouteBlocks";

interface Choice {
  onConfirm: () => void;
  onCancel: () => void;
}

const icon = (agent: Agent) => <AgentIcon agent={agent} size={32} />;

const points = (list: readonly DialogPointModel[]) =>
  list.map((point) => ({
    title: lookupRef(point.title),
    body: lookupRef(point.body),
    warning: point.warning,
  }));

export function UninstallDialog({
  agent,
  entry,
  onConfirm,
  onCancel,
}: { agent: Agent; entry: UninstallEntry } & Choice) {
  const model = uninstallDialog(agent, entry);
  return (
    <ConfirmDialog
      title={lookupRef(model.title)}
      icon={icon(agent)}
      points={points(model.points)}
      confirmLabel={lookupMessage(model.confirm)}
      danger={model.danger}
      onConfirm={onConfirm}
      onCancel={onCancel}
    />
  );
}

export function SwitchDialog({
  agent,
  route,
  onConfirm,
  onCancel,
}: { agent: Agent; route: RouteTarget } & Choice) {
  const model = switchDialog(agent, route, routeLabel(route));
  return (
    <ConfirmDialog
      title={lookupRef(model.title)}
      description={model.route === null ? undefined : routeDetail(model.route)}
      icon={icon(agent)}
      points={points(model.points)}
      confirmLabel={lookupMessage("main.dialog.switch.confirm")}
      onConfirm={onConfirm}
      onCancel={onCancel}
    />
  );
}
