// Everything one run needs: its files, its language, its output, its clock and its input.
import { readFileSync } from "node:fs";
import { readJson } from "./files";
import { message, type Language, type MessageKey } from "./messages";
import type { Output } from "./output";
import { pathsFor, dataFolder, type Paths } from "./paths";

export interface Context {
  paths: Paths;
  lang: Language;
  env: NodeJS.ProcessEnv;
  out: Output;
  /** Standard input as one text ("" when there is none). */
  input(): string;
  t(key: MessageKey, values?: Record<string, string | number>): string;
  /** Waits a realistic time, scaled by the time setting (0: no wait). */
  pause(ms: number): Promise<void>;
  now(): number;
}

/** "zh" or "en" from `YUT_LANG`; anything else is English. */
export function languageOf(env: NodeJS.ProcessEnv): Language {
  return env.YUT_LANG === "zh" ? "zh" : "en";
}

/** `YUT_SIM_TIME_SCALE`, else "timeScale" of the settings file, else 1. */
export function timeScale(env: NodeJS.ProcessEnv, settingsPath: string): number {
  const fromEnv = Number(env.YUT_SIM_TIME_SCALE);
  if (env.YUT_SIM_TIME_SCALE !== undefined && env.YUT_SIM_TIME_SCALE !== "" && fromEnv >= 0) {
    return fromEnv;
  }
  const settings = readJson(settingsPath);
  if (typeof settings === "object" && settings !== null) {
    const scale = (settings as { timeScale?: unknown }).timeScale;
    if (typeof scale === "number" && scale >= 0) return scale;
  }
  return 1;
}

function readInput(): string {
  try {
    return readFileSync(0, "utf8");
  } catch {
    return "";
  }
}

export function createContext(env: NodeJS.ProcessEnv, out: Output): Context {
  const paths = pathsFor(dataFolder(env));
  const lang = languageOf(env);
  const scale = timeScale(env, paths.settings);
  let input: string | undefined;
  return {
    paths,
    lang,
    env,
    out,
    input: () => (input ??= readInput()),
    t: (key, values) => message(lang, key, values),
    pause: (ms) =>
      scale === 0 ? Promise.resolve() : new Promise((done) => setTimeout(done, ms * scale)),
    now: () => Date.now(),
  };
}
