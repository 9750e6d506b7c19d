// The rules of the configuration, projects and sessions blocks and of the model picker: what a
// preference row shows and allows, what picking an option does, how a session continues, and
// which models the picker offers.
import type { FieldOption, PreferenceField } from "../client/records";
import { lookupMessage, reportedKey, type MessageRef } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import {
  appliesKey,
  currentOption,
  optionLabel,
  optionUnsupported,
  resolvedNote,
} from "../presentation/config";
import type { SessionItem } from "../presentation/sessions";

export interface PreferenceRowModel {
  chips: MessageKey[];
  detail: string;
  note: string | null;
  disabled: boolean;
  options: { value: string; label: string; disabled: boolean }[];
}

/** One preference: its warning chips, details, note, and the options that may be chosen. */
export function preferenceRow(
  field: PreferenceField,
  lock: MessageKey | undefined,
  busy: boolean,
): PreferenceRowModel {
  const current = currentOption(field);
  const chips: MessageKey[] = [];
  if (current?.risk === "high") chips.push("config.prefs.highRisk");
  if (optionUnsupported(current)) chips.push("config.prefs.unsupported");
  const detail = [field.description, lookupMessage(appliesKey(field.applies)), resolvedNote(field)]
    .filter((part): part is string => part !== undefined && part !== "")
    .join(" · ");
  const first = field.editable
    ? lock === undefined
      ? undefined
      : lookupMessage(lock)
    : field.reason?.text;
  const unsupportedReason =
    current !== undefined && !current.supported ? current.reason?.text : undefined;
  return {
    chips,
    detail,
    note: first ?? unsupportedReason ?? current?.note ?? null,
    disabled: !field.editable || lock !== undefined || busy,
    options: field.options.map((option) => ({
      value: option.value,
      label: optionLabel(option),
      disabled: !option.supported && option.value !== field.value,
    })),
  };
}

export type OptionChoice =
  | { kind: "none" }
  | { kind: "confirm"; option: FieldOption }
  | { kind: "set"; option: FieldOption };

/** Picking an option: a high-risk one asks first; the current one does nothing. */
export function chooseOption(field: PreferenceField, value: string): OptionChoice {
  if (value === field.value) return { kind: "none" };
  const option = field.options.find((one) => one.value === value);
  if (option === undefined) return { kind: "none" };
  return option.risk === "high" ? { kind: "confirm", option } : { kind: "set", option };
}

export interface SessionControl {
  button: { icon: string; label: MessageRef } | null;
  note: MessageRef | null;
}

/** How a session continues: resumed, forked onto a line, or not at all (with the reason). */
export function sessionControl(item: SessionItem, routeName: string | null): SessionControl {
  const next = item.next;
  switch (next.kind) {
    case "resume":
      return { button: { icon: "play", label: { key: "tip.continue" } }, note: null };
    case "fork": {
      const line =
        next.line === "yut"
          ? (routeName ?? lookupMessage("main.route.gateway"))
          : lookupMessage("main.route.own");
      return {
        button: { icon: "route", label: { key: "main.sessions.fork", params: { line } } },
        note: { key: "main.sessions.forkHint" },
      };
    }
    case "none":
      // Only some reasons have a text of their own; the others show as their key.
      return { button: null, note: { key: reportedKey(`main.sessions.blocked.${next.reason}`) } };
  }
}

export interface PickerOption {
  id: string;
  current: boolean;
}

/** The picker's options: distinct ids in the grouping's order, the current one marked. */
export function pickerOptions(ordered: readonly string[], current: string | null): PickerOption[] {
  return [...new Set(ordered)].map((id) => ({ id, current: id === current }));
}

/** The selection, while it is still offered. */
export function liveSelection(options: readonly PickerOption[], selected: string | null) {
  return selected !== null && options.some((option) => option.id === selected) ? selected : null;
}

/** "Use this model" is possible for a selection other than the current model. */
export function canPick(selection: string | null, current: string | null): boolean {
  return selection !== null && selection !== current;
}
