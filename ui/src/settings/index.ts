// The settings, loaded when they are first opened.
export { SettingsPage } from "./SettingsPage";
export { SettingsRail, type RailFrameComponent } from "./SettingsRail";
export type { ThemeChoice, ThemeSetting } from "./sections";
