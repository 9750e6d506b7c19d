// What connecting would change in an agent's configuration file.
import type { ConfigGroup, Preview, PreviewEntry } from "../client/records";
import type { MessageKey, MessageRef } from "../messages/lookup";
import { groupMembers, type Grouped } from "./config";
import { cutValue, displayPath, fileName } from "./format";

export interface ChangeRow {
  /** Null for an owned file. */
  key: string | null;
  value: string;
  /** The whole value or path, for a tooltip. */
  full: string;
  group: ConfigGroup;
  purpose: string;
}

export interface ChangesSection {
  id: "replaces" | "writes" | "owned";
  title: MessageRef;
  warning: boolean;
  rows: ChangeRow[];
  groups: Grouped<ChangeRow>[];
}

export interface ChangesModel {
  headline: MessageRef;
  sections: ChangesSection[];
}

function entryRow(entry: PreviewEntry): ChangeRow {
  return {
    key: entry.key,
    value: entry.value === "" ? '""' : cutValue(entry.value),
    full: entry.value,
    group: entry.group,
    purpose: entry.purpose.text,
  };
}

function section(
  id: ChangesSection["id"],
  title: MessageRef,
  rows: ChangeRow[],
): ChangesSection | undefined {
  if (rows.length === 0) return undefined;
  return { id, title, warning: id === "replaces", rows, groups: groupMembers(rows) };
}

export function changesModel(preview: Preview): ChangesModel {
  const file = displayPath(preview.file);
  const owned: ChangeRow[] = preview.ownedFiles.map((owned) => ({
    key: null,
    value: displayPath(owned.path),
    full: owned.path,
    group: owned.group,
    purpose: owned.purpose.text,
  }));
  const sections = [
    section(
      "replaces",
      { key: "main.changes.replaces", params: { count: preview.replaces.length } },
      preview.replaces.map(entryRow),
    ),
    section(
      "writes",
      { key: "main.changes.writes", params: { count: preview.writes.length } },
      preview.writes.map(entryRow),
    ),
    section("owned", { key: "main.changes.owned" }, owned),
  ].filter((one): one is ChangesSection => one !== undefined);
  return {
    headline: {
      key: preview.exists ? "main.changes.modify" : "main.changes.create",
      params: { file },
    },
    sections,
  };
}

export interface HeadlineKeys {
  modify: MessageKey;
  modifyOwned: MessageKey;
  create: MessageKey;
  createOwned: MessageKey;
}

/** The headline of the what-happens explanation, in the agent's own words. */
export function whatHappensHeadline(preview: Preview, keys: HeadlineKeys): MessageRef {
  const owned = preview.ownedFiles.length;
  const key = preview.exists
    ? owned > 0
      ? keys.modifyOwned
      : keys.modify
    : owned > 0
      ? keys.createOwned
      : keys.create;
  return {
    key,
    params: { file: fileName(preview.file), count: preview.writes.length, owned, files: owned + 1 },
  };
}
