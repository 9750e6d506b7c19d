import { IconButton } from "../kit/IconButton";
import { lookupMessage } from "../messages/lookup";
import type { PopoverAction } from "./model";

const FOOTER: {
  icon: "window" | "gear";
  label: "popover.main" | "popover.settings";
  action: PopoverAction;
}[] = [
  { icon: "window", label: "popover.main", action: { type: "main" } },
  {
    icon: "gear",
    label: "popover.settings",
    action: { type: "main", navigation: { view: "settings" } },
  },
];

export function PopoverFooter({ onAction }: { onAction: (action: PopoverAction) => void }) {
  return (
    <nav className="popover__footer" aria-label={lookupMessage("popover.footer")}>
      {FOOTER.map(({ icon, label, action }) => (
        <IconButton
          key={label}
          icon={icon}
          label={lookupMessage(label)}
          onClick={() => onAction(action)}
        />
      ))}
      <span className="popover__gap" />
      <IconButton
        icon="power"
        label={lookupMessage("popover.quit")}
        onClick={() => onAction({ type: "quit" })}
      />
    </nav>
  );
}
