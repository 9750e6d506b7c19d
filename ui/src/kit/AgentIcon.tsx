import type { ReactElement } from "react";
import { LogoGlyph } from "./LogoGlyph";
import { agentBadge, agentLogo, type AgentBadge } from "./logos";

/** The first character of the trimmed name upper-cased and the second lower-cased; "?" for none. */
export function initials(name: string): string {
  const [first, second] = Array.from(name.trim());
  if (first === undefined) return "?";
  return first.toUpperCase() + (second?.toLowerCase() ?? "");
}

const BADGE_DRAWINGS: Record<AgentBadge, ReactElement> = {
  desktop: (
    <>
      <rect x="1.5" y="2" width="9" height="6" rx="1" />
      <path d="M6 8v2M4 10.5h4" />
    </>
  ),
  terminal: <path d="M2.5 3.5l3 2.5-3 2.5M6.5 9.5h3" />,
};

export function AgentIcon({
  agent,
  size = 24,
}: {
  agent: { id: string; name: string };
  size?: number;
}) {
  const logo = agentLogo(agent.id);
  const badge = agentBadge(agent.id);
  const badgeSize = Math.max(8, Math.round(size * 0.5));
  return (
    <span className="agent-icon" aria-hidden="true">
      {logo ? (
        <LogoGlyph logo={logo} size={size} className="agent-glyph" />
      ) : (
        <svg
          className="agent-glyph agent-glyph--initials"
          width={size}
          height={size}
          viewBox={`0 0 ${size} ${size}`}
        >
          <text
            x="50%"
            y="50%"
            textAnchor="middle"
            dominantBaseline="central"
            fontSize={Math.round(size * 0.5)}
          >
            {initials(agent.name)}
          </text>
        </svg>
      )}
      {badge ? (
        <svg
          className="agent-icon__badge"
          data-badge={badge}
          width={badgeSize}
          height={badgeSize}
          viewBox="0 0 12 12"
        >
          {BADGE_DRAWINGS[badge]}
        </svg>
      ) : null}
    </span>
  );
}
