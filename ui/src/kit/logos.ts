// The images behind the agent icons, the model families and the application's own brand. Every
// drawing is our own simple mark: outside applications get a plain sign, never their artwork.
import brandMark from "./logos/brand-mark.svg";
import brandWordmark from "./logos/brand-wordmark.svg";
import claude from "./logos/claude.svg";
import codex from "./logos/codex.svg";
import copilot from "./logos/copilot.svg";
import deepseek from "./logos/deepseek.svg";
import google from "./logos/google.svg";
import grok from "./logos/grok.svg";
import hermes from "./logos/hermes.svg";
import kilo from "./logos/kilo.svg";
import opencode from "./logos/opencode.svg";
import pi from "./logos/pi.svg";
import qwen from "./logos/qwen.svg";
import workbuddy from "./logos/workbuddy.svg";

/** An image as is, a mask filled with the text colour, or an image on the logo plate. */
export type LogoDrawing = "image" | "mask" | "plate";

export interface Logo {
  src: string;
  drawn: LogoDrawing;
}

const AGENT_LOGOS: Readonly<Record<string, Logo>> = {
  "claude-desktop": { src: claude, drawn: "image" },
  "claude-code": { src: claude, drawn: "image" },
  codex: { src: codex, drawn: "mask" },
  copilot: { src: copilot, drawn: "mask" },
  grok: { src: grok, drawn: "mask" },
  hermes: { src: hermes, drawn: "mask" },
  kilo: { src: kilo, drawn: "mask" },
  opencode: { src: opencode, drawn: "plate" },
  pi: { src: pi, drawn: "image" },
  qwen: { src: qwen, drawn: "plate" },
  workbuddy: { src: workbuddy, drawn: "image" },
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
export const familyLogos = { deepseek, google } as const;

/** The application's wordmark and mark; the dark theme swaps in their reversed drawings. */
export const brandLogos = { wordmark: brandWordmark, mark: brandMark } as const;
