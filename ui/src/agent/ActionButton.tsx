// One action of the agent page, drawn as its model says: a split button for a terminal, a button,
// a download link, or a small icon button inside a row.
import {
  Button,
  ExternalLink,
  Explained,
  IconButton,
  SplitButton,
  type IconName,
} from "../kit/index";
import { lookupMessage, lookupRef } from "../messages/lookup";
import { displayPath } from "../presentation/format";
import type { AgentAction } from "./actions";
import type { AgentView } from "./agentView";
import type { PageHandlers } from "./handlers";
import { buttonLook } from "./pageRules";

export type Opening = "app" | "terminal" | null;

export function ActionButton({
  action,
  model,
  opening,
  on,
  small = false,
}: {
  action: AgentAction;
  model: AgentView;
  opening: Opening;
  on: PageHandlers;
  small?: boolean;
}) {
  const look = buttonLook(action);
  const reason = look.reason === null ? null : lookupMessage(look.reason);
  const tip = lookupRef(look.tip);
  const title = look.title === null ? undefined : lookupRef(look.title);
  const icon = action.icon as IconName;
  const label = lookupMessage(action.label);
  switch (action.kind) {
    case "open-terminal":
      return (
        <Explained reason={reason}>
          <SplitButton
            primary={action.primary}
            enabled={look.enabled && opening === null}
            busy={opening === "terminal"}
            projects={model.projects.map((project) => ({
              name: project.name,
              dir: project.dir,
              shownDir: displayPath(project.dir),
            }))}
            label={label}
            tip={tip}
            onOpen={on.openIn}
            onChoose={on.choose}
          />
        </Explained>
      );
    case "open-app":
      return (
        <Explained reason={reason}>
          <Button
            variant={look.variant}
            icon={icon}
            disabled={!look.enabled || opening !== null}
            busy={opening === "app"}
            title={title}
            onClick={on.openApp}
          >
            {opening === "app" ? lookupMessage("main.action.openingApp") : label}
          </Button>
        </Explained>
      );
    case "download":
      return (
        <ExternalLink address={action.url ?? ""} variant={look.variant} icon={icon}>
          {label}
        </ExternalLink>
      );
    case "install-surface":
    case "prepare-code":
      return (
        <Explained reason={reason}>
          <Button
            size="small"
            variant={look.variant}
            icon={icon}
            disabled={!look.enabled}
            title={title}
            onClick={() =>
              action.kind === "prepare-code" ? on.prepare() : on.install(action.surface ?? null)
            }
          >
            {label}
          </Button>
        </Explained>
      );
    case "use-route":
      if (action.quiet === true) {
        return (
          <Explained reason={reason}>
            <Button
              size="small"
              variant="quiet"
              disabled={!look.enabled}
              title={reason ?? undefined}
              onClick={() => on.useRoute(action.route ?? null)}
            >
              {label}
            </Button>
          </Explained>
        );
      }
      return (
        <IconButton
          icon={icon}
          size="small"
          label={tip}
          reason={reason}
          disabled={!look.enabled}
          onClick={() => on.useRoute(action.route ?? null)}
        />
      );
    default: {
      const kind = action.kind;
      const start = () => (kind === "install" ? on.install(null) : on.start(kind));
      if (small) {
        return (
          <IconButton
            icon={icon}
            size="small"
            label={tip}
            reason={reason}
            variant={look.iconVariant}
            disabled={!look.enabled}
            busy={look.running}
            onClick={start}
          />
        );
      }
      return (
        <Explained reason={reason}>
          <Button
            variant={look.variant}
            icon={icon}
            disabled={!look.enabled}
            busy={look.running}
            title={title}
            onClick={start}
          >
            {label}
          </Button>
        </Explained>
      );
    }
  }
}
