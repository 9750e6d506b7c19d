// The UI kit: controls, icons and agent icons. It holds no application state.
export { cx, type ClassPart } from "./classes";
export { Icon, ICON_NAMES, type IconName, type IconProps } from "./icons";
export {
  Button,
  buttonClass,
  EmptyState,
  Explained,
  ExternalLink,
  ListBox,
  ListRow,
  OpenerLink,
  Pane,
  PaneActions,
  PaneName,
  PaneVersions,
  RowActions,
  SearchField,
  Section,
  Select,
  Skeleton,
  Spinner,
  StateChip,
  Titlebar,
  type ButtonProps,
  type ButtonVariant,
  type ChipTone,
  type ExternalLinkProps,
  type ListRowProps,
  type SelectOption,
  type SelectProps,
} from "./controls";
export { IconButton, IconLink, QuietFailure, type IconButtonProps } from "./IconButton";
export { Tooltip, type TooltipProps } from "./Tooltip";
export { Banner, ErrorBanner, type BannerProps, type BannerTone } from "./Banner";
export { ConfirmDialog, Dialog, type ConfirmPoint, type DialogProps } from "./Dialog";
export { NavRow, type NavRowProps, type NavTone } from "./NavRow";
export { Menu, type MenuItem, type MenuProps, type MenuTriggerProps } from "./Menu";
export { Toasts, toastDuration, TOAST_MS, TOAST_WITH_ACTION_MS } from "./Toasts";
export { TriStateCheckbox, triState, type TriState } from "./TriStateCheckbox";
export { SplitButton, type SplitButtonProps, type SplitProject } from "./SplitButton";
export { AgentIcon, initials } from "./AgentIcon";
export { agentBadge, agentLogo, brandLogos, familyLogos, type Logo } from "./logos";
export { LinkOpenerProvider, useOpenLink, type OpenLink } from "./linkOpener";
