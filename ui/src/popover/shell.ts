// What the popover asks of the shell: hand-overs to the main window, quitting, hiding and sizing
// its own window, and hearing when it is shown.
import type { Bridge } from "../platform/bridge";

export type PopoverShell = Pick<
  Bridge,
  "showMain" | "quit" | "hidePopover" | "sizePopover" | "onPopoverShown"
>;
