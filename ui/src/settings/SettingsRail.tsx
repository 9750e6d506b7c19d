import { Icon, NavRow } from "../kit";
import { lookupMessage } from "../messages/lookup";
import type { SettingsSection } from "../state/appState";
import { useActions } from "../state/bindings";
import { sectionRows } from "./sections";

/** The rail's footer: the application and its version, only while the rail is wide. */
export function SettingsRailFooter({
  collapsed,
  appVersion,
}: {
  collapsed: boolean;
  appVersion: string;
}) {
  if (collapsed) return null;
  return (
    <p className="settings-rail__app">
      {lookupMessage("settings.about.app", { version: appVersion })}
    </p>
  );
}

/** The rail's tools: the way back, then one row per section. */
export function SettingsRailTools({
  section,
  collapsed,
  updateAvailable,
}: {
  section: SettingsSection;
  collapsed: boolean;
  updateAvailable: boolean;
}) {
  const actions = useActions();
  return (
    <>
      <div className="settings-rail__back">
        <NavRow
          label={lookupMessage("settings.back")}
          icon={<Icon name="back" size={18} />}
          hint={lookupMessage("settings.back.hint")}
          compact={collapsed}
          onClick={actions.closeSettings}
        />
      </div>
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
}
