// The list of models the gateway offers the signed-in account: one loader shared by the models page
// and the agent page's model picker, cached per key so a new key loads its own list.
import type { Overview } from "../client/records";
import { readyOverview, type AppState } from "./appState";
import { useAppSelector, useLoader, useReads, type LoaderBinding } from "./bindings";

export const MODELS_MAX_AGE_MS = 300_000;

/** The cache key of the account's list; the key preview tells accounts and keys apart. */
export function modelsCacheKey(overview: Overview | undefined): string {
  return `models:${overview?.account?.keyPreview ?? ""}`;
}

const selectCacheKey = (state: AppState) => modelsCacheKey(readyOverview(state));

export function useModelList(): LoaderBinding<string[]> {
  const reads = useReads();
  const cacheKey = useAppSelector(selectCacheKey);
  return useLoader(() => reads.models(), { cacheKey, maxAgeMs: MODELS_MAX_AGE_MS });
}
