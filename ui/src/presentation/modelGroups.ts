// How model ids are sorted into families and searched: one rule for the models page and the agent
// page's model picker, so both show the same list in the same order.

export type ModelFamily = "claude" | "gpt" | "gemini" | "deepseek" | "other";

/** The families in display order, each with the id prefix that selects it; "other" takes the rest. */
const PREFIXES: readonly (readonly [ModelFamily, string])[] = [
  ["claude", "claude-"],
  ["gpt", "gpt-"],
  ["gemini", "gemini-"],
  ["deepseek", "deepseek-"],
];

export const MODEL_FAMILIES: readonly ModelFamily[] = [
  ...PREFIXES.map(([family]) => family),
  "other",
];

export interface ModelGroup {
  family: ModelFamily;
  /** In the list's order. */
  models: string[];
}

/** The family of a model id: the first prefix it starts with, in any case. */
export function modelFamily(id: string): ModelFamily {
  const lower = id.toLowerCase();
  return PREFIXES.find(([, prefix]) => lower.startsWith(prefix))?.[0] ?? "other";
}

/** The search as compared: trimmed and lower-cased; empty means no search. */
export function normalQuery(query: string): string {
  return query.trim().toLowerCase();
}

/**
 * The ids that contain the query, each once, grouped by family in display order and keeping the
 * list's order inside a family; families left empty are dropped.
 */
export function groupModels(ids: readonly string[], query: string): ModelGroup[] {
  const wanted = normalQuery(query);
  const byFamily = new Map<ModelFamily, string[]>();
  const seen = new Set<string>();
  for (const id of ids) {
    if (seen.has(id) || (wanted !== "" && !id.toLowerCase().includes(wanted))) continue;
    seen.add(id);
    const family = modelFamily(id);
    const models = byFamily.get(family);
    if (models === undefined) byFamily.set(family, [id]);
    else models.push(id);
  }
  return MODEL_FAMILIES.flatMap((family) => {
    const models = byFamily.get(family);
    return models === undefined ? [] : [{ family, models }];
  });
}
