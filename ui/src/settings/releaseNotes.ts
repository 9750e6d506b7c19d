// Release notes in the interface language: published notes may carry a Chinese and an English
// section, each under its own heading; anything else is shown whole.
import type { Language } from "../messages/language";

const HEADINGS: Readonly<Record<string, Language>> = {
  中文: "zh",
  简体中文: "zh",
  zh: "zh",
  english: "en",
  en: "en",
};

function headingOf(line: string): Language | undefined {
  const text = line
    .trim()
    .replace(/^#{1,6}\s*/, "")
    .replace(/[:：]\s*$/, "")
    .trim()
    .toLowerCase();
  return Object.prototype.hasOwnProperty.call(HEADINGS, text) ? HEADINGS[text] : undefined;
}

/** The two sections, or none when the notes do not split cleanly into both. */
export function splitNotes(notes: string): Record<Language, string> | null {
  const sections: Partial<Record<Language, string[]>> = {};
  let current: Language | undefined;
  for (const line of notes.trim().replace(/\r\n/g, "\n").split("\n")) {
    const heading = headingOf(line);
    if (heading !== undefined) {
      if (sections[heading] !== undefined) return null;
      sections[heading] = [];
      current = heading;
    } else if (line.trim() !== "") {
      if (current === undefined) return null;
      sections[current]!.push(line.trim());
    }
  }
  const zh = sections.zh ?? [];
  const en = sections.en ?? [];
  if (zh.length === 0 || en.length === 0) return null;
  return { zh: zh.join("\n"), en: en.join("\n") };
}

/** What the About section shows of the notes; none for notes that are missing or blank. */
export function releaseNotes(notes: string | null, language: Language): string | null {
  const trimmed = notes?.trim() ?? "";
  if (trimmed === "") return null;
  return splitNotes(trimmed)?.[language] ?? trimmed;
}
