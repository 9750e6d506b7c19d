import { applyTheme, readThemePreference, setTheme, THEME_KEY, watchTheme } from "./theme";

type Listener = () => void;

/** A system colour scheme the test can switch. */
function systemScheme(dark: boolean) {
  const listeners = new Set<Listener>();
  const query = {
    get matches() {
      return dark;
    },
    addEventListener: (_: string, listener: Listener) => listeners.add(listener),
    removeEventListener: (_: string, listener: Listener) => listeners.delete(listener),
  };
  window.matchMedia = vi.fn(() => query as unknown as MediaQueryList);
  return {
    set(next: boolean) {
      dark = next;
      for (const listener of listeners) listener();
    },
  };
}

const applied = () => document.documentElement.getAttribute("data-theme");

afterEach(() => {
  localStorage.clear();
  // jsdom has no matchMedia of its own.
  delete (window as { matchMedia?: unknown }).matchMedia;
});

describe("theme", () => {
  it.each([
    ["light", "light"],
    ["dark", "dark"],
    ["system", "system"],
    ["blue", "system"],
    [null, "system"],
  ] as const)("stored %s reads as %s", (stored, preference) => {
    expect(readThemePreference(stored)).toBe(preference);
  });

  it("follows the system for 'system', and is light when the system cannot be asked", () => {
    applyTheme();
    expect(applied()).toBe("light");
    const scheme = systemScheme(true);
    const stop = watchTheme();
    expect(applied()).toBe("dark");
    scheme.set(false);
    expect(applied()).toBe("light");
    stop();
  });

  it("setTheme stores a choice and 'system' removes it", () => {
    systemScheme(true);
    setTheme("light");
    expect(localStorage.getItem(THEME_KEY)).toBe("light");
    expect(applied()).toBe("light");
    setTheme("system");
    expect(localStorage.getItem(THEME_KEY)).toBeNull();
    expect(applied()).toBe("dark");
  });

  it("a change made in the other window reaches this one, and so does clearing the storage", () => {
    systemScheme(false);
    const stop = watchTheme();
    localStorage.setItem(THEME_KEY, "dark");
    window.dispatchEvent(new StorageEvent("storage", { key: "yut.language" }));
    expect(applied()).toBe("light");
    window.dispatchEvent(new StorageEvent("storage", { key: THEME_KEY }));
    expect(applied()).toBe("dark");
    localStorage.removeItem(THEME_KEY);
    window.dispatchEvent(new StorageEvent("storage", { key: THEME_KEY }));
    expect(applied()).toBe("light");
    localStorage.setItem(THEME_KEY, "dark");
    window.dispatchEvent(new StorageEvent("storage", { key: null }));
    expect(applied()).toBe("dark");
    stop();
  });
});
