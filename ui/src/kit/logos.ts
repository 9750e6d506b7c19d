// The images behind the agent icons, the model families and the application's own brand. Every
// drawing is our own simple mark: outside applications get a plain sign, never their artwork.
import brandMarkReversed from "./logos/brand-mark-reversed.svg?raw";
import brandMark from "./logos/brand-mark.svg?raw";
import brandWordmarkReversed from "./logos/brand-wordmark-reversed.svg?raw";
import brandWordmark from "./logos/brand-wordmark.svg?raw";
import claude from "./logos/claude.svg?raw";
import codex from "./logos/codex.svg?raw";
import copilot from "./logos/copilot.svg?raw";
import deepseek from "./logos/deepseek.svg?raw";
import google from "./logos/google.svg?raw";
import grok from "./logos/grok.svg?raw";
import hermes from "./logos/hermes.svg?raw";
import kilo from "./logos/kilo.svg?raw";
import opencode from "./logos/opencode.svg?raw";
import pi from "./logos/pi.svg?raw";
import qwen from "./logos/qwen.svg?raw";
import workbuddy from "./logos/workbuddy.svg?raw";

/** An image as is, a mask filled with the text colour, or an image on the logo plate. */
export type LogoDrawing = "image" | "mask" | "plate";

/** A drawing's coordinate box and the markup inside its <svg> element. */
export interface SvgDrawing {
  viewBox: string;
  markup: string;
}

export interface Logo {
  drawing: SvgDrawing;
  drawn: LogoDrawing;
}

const SVG_FILE = /^\s*<svg\b([^>]*)>([\s\S]*)<\/svg>\s*$/;
const VIEW_BOX = /\bviewBox="([^"]+)"/;

/**
 * The viewBox and inner markup of one of our own drawing files. Logos are drawn inline: the web
 * engine loads every drawing it shows as an image as a document of its own, about 0.2 MiB each.
 */
export function svgDrawing(file: string): SvgDrawing {
  const [, attributes = "", markup = ""] = SVG_FILE.exec(file) ?? [];
  const viewBox = VIEW_BOX.exec(attributes)?.[1];
  if (viewBox === undefined) throw new Error("a logo file is not one <svg> element with a viewBox");
  return { viewBox, markup };
}

const logo = (file: string, drawn: LogoDrawing): Logo => ({ drawing: svgDrawing(file), drawn });

const AGENT_LOGOS: Readonly<Record<string, Logo>> = {
  "claude-desktop": logo(claude, "image"),
  "claude-code": logo(claude, "image"),
  codex: logo(codex, "mask"),
  copilot: logo(copilot, "mask"),
  grok: logo(grok, "mask"),
  hermes: logo(hermes, "mask"),
  kilo: logo(kilo, "mask"),
  opencode: logo(opencode, "plate"),
  pi: logo(pi, "image"),
  qwen: logo(qwen, "plate"),
  workbuddy: logo(workbuddy, "image"),
};

/** The agent's logo; ids outside the table (inherited names included) have none. */
export function agentLogo(id: string): Logo | undefined {
  return Object.prototype.hasOwnProperty.call(AGENT_LOGOS, id) ? AGENT_LOGOS[id] : undefined;
}

export type AgentBadge = "desktop" | "terminal";

const BADGES: Readonly<Record<string, AgentBadge>> = {
  "claude-desktop": "desktop",
  "claude-code": "terminal",
};

export function agentBadge(id: string): AgentBadge | undefined {
  return Object.prototype.hasOwnProperty.call(BADGES, id) ? BADGES[id] : undefined;
}

/** Logos of the model families the models page names. */
export const familyLogos = {
  deepseek: logo(deepseek, "image"),
  google: logo(google, "image"),
} as const;

/** The application's wordmark and mark, each with its reversed drawing for the dark theme. */
export const brandLogos = {
  wordmark: { light: svgDrawing(brandWordmark), dark: svgDrawing(brandWordmarkReversed) },
  mark: { light: svgDrawing(brandMark), dark: svgDrawing(brandMarkReversed) },
} as const;

export type BrandLogoKind = keyof typeof brandLogos;
