// How an agent's configuration shows: its groups, summary and note, the outdated diff, and the
// preference fields with their options, resolved values, conflicts and locks.
import {
  CONFIG_GROUPS,
  type AgentConfig,
  type ConfigGroup,
  type ConfigItem,
  type Conflict,
  type Connection,
  type FieldOption,
  type PreferenceField,
} from "../client/records";
import { lookupMessage, reportedKey, type MessageRef, type ReportedKey } from "../messages/lookup";
import { cutValue, lastSegment } from "./format";

/** Icon names of the configuration groups. */
export const GROUP_ICONS: Record<ConfigGroup, string> = {
  gateway: "plug",
  key: "key",
  cleared: "close",
  model: "layers",
  catalog: "bars",
  session: "pin",
  profile: "folder",
  preference: "gear",
};

export function groupKey(group: ConfigGroup): `config.group.${ConfigGroup}` {
  return `config.group.${group}`;
}

/** When a preference change applies; the program may report a moment the tables do not know. */
export function appliesKey(applies: PreferenceField["applies"]): ReportedKey {
  return reportedKey(`config.prefs.applies.${applies}`);
}

/** A configuration item's state badge; the program may report a state the tables do not know. */
export function itemStateKey(state: NonNullable<ConfigItem["state"]>): ReportedKey {
  return reportedKey(`config.item.state.${state}`);
}

export interface Grouped<T> {
  group: ConfigGroup;
  items: T[];
}

/** One group per configuration group that has members, in display order; members keep their order. */
export function groupMembers<T extends { group: ConfigGroup }>(
  members: readonly T[],
): Grouped<T>[] {
  return CONFIG_GROUPS.map((group) => ({
    group,
    items: members.filter((member) => member.group === group),
  })).filter((grouped) => grouped.items.length > 0);
}

export const configGroups: (items: readonly ConfigItem[]) => Grouped<ConfigItem>[] = groupMembers;

export function configSummary(config: AgentConfig): MessageRef {
  const file = lastSegment(config.file);
  if (config.state === "file-gone") return { key: "config.summary.fileGone", params: { file } };
  if (config.state === "unreadable") return { key: "config.summary.unreadable", params: { file } };
  const count = config.items.length;
  if (config.ownedFiles.length > 0) {
    return {
      key: "config.summary.itemsOwned",
      params: { file, count, owned: config.ownedFiles.length },
    };
  }
  return { key: "config.summary.items", params: { file, count } };
}

export function configNote(config: AgentConfig): MessageRef {
  if (config.state === "file-gone") return { key: "config.summary.note.fileGone" };
  if (config.state === "unreadable") return { key: "config.summary.note.unreadable" };
  if (hasPendingUpdate(config)) return { key: "config.summary.note.outdated" };
  if (config.kept.length > 0) {
    return { key: "config.summary.note.kept", params: { count: config.kept.length } };
  }
  if (config.state === "edited") return { key: "config.summary.note.edited" };
  return { key: "config.summary.note.intact" };
}

/** The written configuration is out of date and something would change. */
export function hasPendingUpdate(config: AgentConfig): boolean {
  if (config.outdated === null || config.outdated === undefined) return false;
  const models = config.models;
  return (
    config.changes.length > 0 ||
    (models != null && (models.added.length > 0 || models.removed.length > 0))
  );
}

/** A value of the outdated diff as shown. */
export function outdatedValue(value: string | null): string {
  if (value === null) return lookupMessage("config.outdated.empty");
  return value === "" ? '""' : cutValue(value);
}

export function currentOption(field: PreferenceField): FieldOption | undefined {
  return field.options.find((option) => option.value === field.value);
}

export function optionUnsupported(option: FieldOption | undefined): boolean {
  return option !== undefined && !option.supported && option.value !== "custom";
}

export function optionLabel(option: FieldOption): string {
  return option.risk === "high"
    ? `${option.label} (${lookupMessage("config.prefs.highRisk")})`
    : option.label;
}

const PLAIN_RESOLVED = new Set(["on", "off", "default"]);

/** What a field left at its default resolves to, when that is worth saying. */
export function resolvedNote(field: PreferenceField): string | undefined {
  if (field.value !== "default" || field.resolved === null || PLAIN_RESOLVED.has(field.resolved)) {
    return undefined;
  }
  const option = currentOption(field);
  if (option === undefined || option.note !== null) return undefined;
  return lookupMessage("config.prefs.resolved", { value: field.resolved });
}

export function conflictText(conflicts: readonly Conflict[]): string {
  return conflicts
    .map((conflict) =>
      conflict.reason === null
        ? lookupMessage("config.prefs.conflict.itemPlain", {
            label: conflict.label,
            value: conflict.value,
          })
        : lookupMessage("config.prefs.conflict.item", {
            label: conflict.label,
            value: conflict.value,
            reason: conflict.reason.text,
          }),
    )
    .join(lookupMessage("config.prefs.conflict.separator"));
}

/** Why preferences cannot be changed under this connection, or nothing. */
export function preferenceLock(connection: Connection): string | undefined {
  switch (connection) {
    case "outdated":
      return "config.prefs.locked.outdated";
    case "broken-helper":
    case "broken-file":
      return "config.prefs.locked.broken";
    case "overridden":
      return "config.prefs.locked.overridden";
    default:
      return undefined;
  }
}
