// Whether the billing note of the speed test was ever seen: kept in the web view's storage, so it
// shows until the first test ever started, in any window and after a reload.
export const EXPLAINED_KEY = "yut.speedtest.explained";

export function readExplained(storage: Storage | undefined): boolean {
  try {
    return storage?.getItem(EXPLAINED_KEY) === "1";
  } catch {
    return false;
  }
}

export function markExplained(storage: Storage | undefined): void {
  try {
    storage?.setItem(EXPLAINED_KEY, "1");
  } catch {
    // A web view that refuses storage shows the note again next time; nothing else changes.
  }
}
