// The UI kit: controls, icons and agent icons. It holds no application state.
export { cx, type ClassPart } from "./classes";
export { Icon, ICON_NAMES, type IconName, type IconProps } from "./icons";
export { Button, buttonClass, type ButtonProps, type ButtonVariant } from "./Button";
export { EmptyState } from "./EmptyState";
export { Explained } from "./Explained";
export { ExternalLink, type ExternalLinkProps } from "./ExternalLink";
export { ListBox, ListRow, RowActions, type ListRowProps } from "./List";
export { OpenerLink } from "./OpenerLink";
export { Pane, PaneActions, PaneName, PaneVersions } from "./Pane";
export { SearchField } from "./SearchField";
export { Section } from "./Section";
export { Select, type SelectOption, type SelectProps } from "./Select";
export { Skeleton } from "./Skeleton";
export { Spinner } from "./Spinner";
export { StateChip, type ChipTone } from "./StateChip";
export { Titlebar } from "./Titlebar";
export { IconButton, IconLink, QuietFailure, type IconButtonProps } from "./IconButton";
export { Tooltip, type TooltipProps } from "./Tooltip";
export { Banner, ErrorBanner, type BannerProps, type BannerTone } from "./Banner";
export {
  ConfirmDialog,
  Dialog,
  type ConfirmPoint,
  type DialogIcon,
  type DialogProps,
} from "./Dialog";
export { SignInPrompt } from "./SignInPrompt";
export { Waiting } from "./Waiting";
export { NavRow, type NavRowProps, type NavTone } from "./NavRow";
export { Menu, type MenuItem, type MenuProps, type MenuTriggerProps } from "./Menu";
export { Toasts, toastDuration, TOAST_MS, TOAST_WITH_ACTION_MS } from "./Toasts";
export { TriStateCheckbox, triState, type TriState } from "./TriStateCheckbox";
export { SplitButton, type SplitButtonProps, type SplitProject } from "./SplitButton";
export { AgentIcon, initials } from "./AgentIcon";
export { LogoGlyph } from "./LogoGlyph";
export { BrandLogo } from "./BrandLogo";
export { agentBadge, agentLogo, brandLogos, familyLogos, type Logo } from "./logos";
export { LinkOpenerProvider, useOpenLink, type OpenLink } from "./linkOpener";
