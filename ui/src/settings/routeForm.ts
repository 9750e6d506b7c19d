// The add-route form: its draft, the problems that keep it from being sent, the fetched model
// names, and what its status line says.
import { ROUTE_PROTOCOLS, type RouteDraft, type RouteProtocol } from "../client/records";
import { API_KEY_PREFIX } from "../messages/api-key";
import type { MessageRef } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";

export interface ModelRow {
  /** Tells rows apart; nothing more. */
  id: number;
  name: string;
  longContext: boolean;
}

export interface FormDraft {
  protocols: RouteProtocol[];
  name: string;
  url: string;
  key: string;
  models: ModelRow[];
}

export const EMPTY_DRAFT: FormDraft = { protocols: [], name: "", url: "", key: "", models: [] };

export type FormStatus =
  { kind: "idle" } | { kind: "fetched"; count: number } | { kind: "failed"; message: string };

export interface RouteForm {
  draft: FormDraft;
  status: FormStatus;
  pending: "adding" | "fetching" | null;
  /** The names of the last successful fetch; none before one. */
  fetched: string[] | null;
}

export const NEW_FORM: RouteForm = {
  draft: EMPTY_DRAFT,
  status: { kind: "idle" },
  pending: null,
  fetched: null,
};

/** An address begins with http:// or https:// followed by something that is not a blank or a slash. */
export function isAddress(text: string): boolean {
  return /^https?:\/\/[^\s/]/.test(text.trim());
}

/** The endpoint's problem; "swapped" when the two fields look typed into each other's place. */
export function addressProblem(draft: Pick<FormDraft, "url" | "key">): MessageKey | null {
  if (isAddress(draft.url)) return null;
  const url = draft.url.trim().toLowerCase();
  if (isAddress(draft.key) || url.startsWith(API_KEY_PREFIX.toLowerCase())) {
    return "settings.routes.problem.swapped";
  }
  return "settings.routes.problem.url";
}

export function formProblem(draft: FormDraft): MessageKey | null {
  if (draft.name.trim() === "") return "settings.routes.problem.name";
  if (draft.key.trim() === "") return "settings.routes.problem.key";
  const address = addressProblem(draft);
  if (address !== null) return address;
  if (draft.protocols.length === 0) return "settings.routes.problem.protocol";
  const needsModel = draft.protocols.some((protocol) => protocol !== "anthropic");
  if (needsModel && !draft.models.some((row) => row.name.trim() !== "")) {
    return "settings.routes.problem.model";
  }
  return null;
}

/** A fetch needs only the key and the address. */
export function fetchProblem(draft: FormDraft): MessageKey | null {
  return draft.key.trim() === "" ? "settings.routes.problem.key" : addressProblem(draft);
}

/** What is sent: trimmed texts, and the named rows only. The key travels beside it. */
export function routeDraft(draft: FormDraft): RouteDraft {
  return {
    protocols: draft.protocols,
    name: draft.name.trim(),
    url: draft.url.trim(),
    models: draft.models
      .map((row) => ({ name: row.name.trim(), longContext: row.longContext }))
      .filter((row) => row.name !== ""),
  };
}

// --- Edits of the draft.

export function withProtocol(draft: FormDraft, protocol: RouteProtocol, on: boolean): FormDraft {
  const chosen = new Set(draft.protocols);
  if (on) chosen.add(protocol);
  else chosen.delete(protocol);
  return { ...draft, protocols: ROUTE_PROTOCOLS.filter((each) => chosen.has(each)) };
}

function nextRowId(rows: readonly ModelRow[]): number {
  return rows.reduce((largest, row) => Math.max(largest, row.id), 0) + 1;
}

export function withRow(draft: FormDraft, name = ""): FormDraft {
  const row = { id: nextRowId(draft.models), name, longContext: false };
  return { ...draft, models: [...draft.models, row] };
}

export function withoutRow(draft: FormDraft, id: number): FormDraft {
  return { ...draft, models: draft.models.filter((row) => row.id !== id) };
}

export function withRowChange(
  draft: FormDraft,
  id: number,
  change: Partial<Pick<ModelRow, "name" | "longContext">>,
): FormDraft {
  return {
    ...draft,
    models: draft.models.map((row) => (row.id === id ? { ...row, ...change } : row)),
  };
}

export function isTicked(draft: FormDraft, name: string): boolean {
  return draft.models.some((row) => row.name.trim() === name);
}

/** Ticking appends a row, so rows follow the order of ticking; unticking drops every row of that name. */
export function withFetched(draft: FormDraft, name: string, on: boolean): FormDraft {
  if (on) return withRow(draft, name);
  return { ...draft, models: draft.models.filter((row) => row.name.trim() !== name) };
}

// --- The form's life.

export type FormEvent =
  | { type: "edited"; draft: FormDraft }
  | { type: "fetching" }
  | { type: "fetched"; names: string[] }
  | { type: "adding" }
  | { type: "failed"; message: string };

const IDLE: FormStatus = { kind: "idle" };

export function routeFormReducer(form: RouteForm, event: FormEvent): RouteForm {
  switch (event.type) {
    case "edited":
      return { ...form, draft: event.draft, status: IDLE };
    case "fetching":
      return { ...form, status: IDLE, pending: "fetching" };
    case "adding":
      return { ...form, status: IDLE, pending: "adding" };
    case "fetched":
      return {
        ...form,
        status: { kind: "fetched", count: event.names.length },
        pending: null,
        fetched: event.names,
      };
    case "failed":
      return { ...form, status: { kind: "failed", message: event.message }, pending: null };
  }
}

export interface StatusLine {
  text: MessageRef | string;
  /** Announced as an alert: the last attempt failed. */
  alert: boolean;
  warning: boolean;
}

export function statusLine(form: RouteForm): StatusLine {
  if (form.status.kind === "failed") {
    return { text: form.status.message, alert: true, warning: true };
  }
  const problem = formProblem(form.draft);
  if (problem !== null) return { text: { key: problem }, alert: false, warning: true };
  if (form.fetched !== null && form.fetched.length === 0) {
    return { text: { key: "settings.routes.fetch.none" }, alert: false, warning: false };
  }
  return { text: { key: "settings.routes.keyNote" }, alert: false, warning: false };
}
