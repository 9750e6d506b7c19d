import type { ComponentType, ReactNode } from "react";
import { Icon, NavRow } from "../kit/index";
import { lookupMessage } from "../messages/lookup";
import { appVersion } from "../platform/version";
import type { SettingsSection } from "../state/appState";
import { useActions } from "../state/bindings";
import { sectionRows } from "./sections";

/** The rail frame the main window shares between its rails. */
export type RailFrameComponent = ComponentType<{
  label: string;
  className?: string;
  collapsed: boolean;
  onToggle: () => void;
  tools?: ReactNode;
  footer?: ReactNode;
}>;

/** The settings rail in the window's rail frame: the way back, the sections, the version. */
export function SettingsRail({
  frame: Frame,
  section,
  collapsed,
  onToggle,
  updateAvailable,
}: {
  frame: RailFrameComponent;
  section: SettingsSection;
  collapsed: boolean;
  onToggle: () => void;
  updateAvailable: boolean;
}) {
  const actions = useActions();
  const tools = (
    <>
      <ul className="settings-rail__back">
        <li>
          <NavRow
            label={lookupMessage("settings.back")}
            icon={<Icon name="back" size={18} />}
            hint={lookupMessage("settings.back.hint")}
            compact={collapsed}
            onClick={actions.closeSettings}
          />
        </li>
      </ul>
      <h2 className={collapsed ? "visually-hidden" : "settings-rail__title"}>
        {lookupMessage("settings.title")}
      </h2>
      <div className="settings-rail__sections">
        {sectionRows(section, updateAvailable).map((row) => (
          <NavRow
            key={row.section}
            label={lookupMessage(row.label)}
            icon={<Icon name={row.icon} size={18} />}
            current={row.current}
            compact={collapsed}
            {...(row.badge !== null
              ? { mark: "dot" as const, status: lookupMessage(row.badge) }
              : {})}
            onClick={() => actions.openSettings(row.section)}
          />
        ))}
      </div>
    </>
  );
  return (
    <Frame
      label={lookupMessage("settings.title")}
      className="rail--settings"
      collapsed={collapsed}
      onToggle={onToggle}
      tools={tools}
      footer={
        collapsed ? null : (
          <p className="settings-rail__app">
            {lookupMessage("settings.about.app", { version: appVersion })}
          </p>
        )
      }
    />
  );
}
