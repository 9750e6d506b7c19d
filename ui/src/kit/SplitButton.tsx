// Open a terminal in a project: the main half opens the latest project, the menu the others.
import { lookupMessage } from "../messages/lookup";
import { Button } from "./Button";
import { Icon } from "./icons";
import { Menu } from "./Menu";
import { Tooltip } from "./Tooltip";

export interface SplitProject {
  name: string;
  dir: string;
  /** The folder as shown in the menu. */
  shownDir: string;
}

export interface SplitButtonProps {
  primary: boolean;
  enabled: boolean;
  busy: boolean;
  projects: readonly SplitProject[];
  label: string;
  tip?: string;
  onOpen: (dir: string) => void;
  onChoose: () => void;
}

export function SplitButton({
  primary,
  enabled,
  busy,
  projects,
  label,
  tip,
  onOpen,
  onChoose,
}: SplitButtonProps) {
  const variant = primary ? "primary" : "default";
  const opening = lookupMessage("main.action.openingTerminal");
  const first = projects[0];
  if (first === undefined) {
    return (
      <Button
        variant={variant}
        icon="terminal"
        disabled={!enabled}
        busy={busy}
        title={tip}
        onClick={onChoose}
      >
        {busy ? opening : label}
      </Button>
    );
  }
  const openIn = lookupMessage("main.action.openTerminalIn", { project: first.name });
  const more = lookupMessage("main.action.moreProjects");
  const toggleUsable = enabled && !busy;
  return (
    <Menu
      className="split"
      align="right"
      items={[
        ...projects.map((project) => ({
          title: project.name,
          detail: project.shownDir,
          onSelect: () => onOpen(project.dir),
        })),
        { title: lookupMessage("main.action.chooseFolder"), accent: true, onSelect: onChoose },
      ]}
      before={
        <Button
          variant={variant}
          icon="terminal"
          className="split__main"
          disabled={!enabled}
          busy={busy}
          title={openIn}
          aria-label={busy ? undefined : openIn}
          onClick={() => onOpen(first.dir)}
        >
          {busy ? opening : first.name}
        </Button>
      }
      trigger={(props) => (
        <Tooltip text={toggleUsable ? more : null}>
          <Button
            {...props}
            variant={variant}
            className="split__toggle"
            aria-label={more}
            disabled={!toggleUsable}
          >
            <Icon name="chevron-down" size={12} />
          </Button>
        </Tooltip>
      )}
    />
  );
}
