import { chooseLanguage, LANGUAGE_KEY, pageLanguage } from "./language";

const page = () => pageLanguage(() => localStorage, "en-US");

describe("chooseLanguage", () => {
  it.each<[string | null, string | undefined, "zh" | "en"]>([
    ["zh", "en-US", "zh"],
    ["en", "zh-CN", "en"],
    ["fr", "zh-CN", "zh"],
    ["fr", "en-US", "en"],
    ["ZH", "en-US", "en"],
    [null, "zh", "zh"],
    [null, "zh-Hans-CN", "zh"],
    [null, "ZH_tw", "zh"],
    [null, "zh.UTF-8", "zh"],
    [null, "zh@latin", "zh"],
    [null, "  zh-CN  ", "zh"],
    [null, "zhuang", "en"],
    [null, "en-US", "en"],
    [null, "", "en"],
    [null, undefined, "en"],
  ])("stored %j with the web view in %j gives %s", (stored, tag, expected) => {
    expect(chooseLanguage(stored, tag)).toBe(expected);
  });
});

describe("language preference", () => {
  afterEach(() => localStorage.clear());

  it("stores zh or en, forgets system, and reloads each time", () => {
    const reload = vi.fn();
    const { setPreference, storedPreference } = page();
    setPreference("zh", reload);
    expect(localStorage.getItem(LANGUAGE_KEY)).toBe("zh");
    expect(storedPreference()).toBe("zh");
    setPreference("system", reload);
    expect(localStorage.getItem(LANGUAGE_KEY)).toBeNull();
    expect(storedPreference()).toBe("system");
    expect(reload).toHaveBeenCalledTimes(2);
  });

  it("still reloads when the storage refuses the write", () => {
    const reload = vi.fn();
    const setItem = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    page().setPreference("en", reload);
    expect(reload).toHaveBeenCalledOnce();
    setItem.mockRestore();
  });

  it("reports a change made by another window against the page's language", () => {
    const { language, changed } = page();
    expect(language).toBe("en");
    expect(changed()).toBe(false);
    localStorage.setItem(LANGUAGE_KEY, "zh");
    expect(changed()).toBe(true);
    localStorage.setItem(LANGUAGE_KEY, "fr");
    expect(changed()).toBe(false);
  });
});
