import { useId, type ReactElement } from "react";
import { agentBadge, agentLogo, type AgentBadge, type Logo } from "./logos";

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

function LogoGlyph({ logo, size }: { logo: Logo; size: number }) {
  const maskId = `agent-mask-${useId().replace(/[^A-Za-z0-9_-]/g, "")}`;
  if (logo.drawn === "image") {
    return (
      <img
        className="agent-glyph"
        src={logo.src}
        alt=""
        width={size}
        height={size}
        draggable={false}
      />
    );
  }
  if (logo.drawn === "mask") {
    // The drawing's shape cut out of a block of the text colour, so it follows its surroundings.
    return (
      <svg className="agent-glyph agent-glyph--mask" width={size} height={size} viewBox="0 0 24 24">
        <mask id={maskId} className="agent-glyph__mask">
          <image href={logo.src} width="24" height="24" />
        </mask>
        <rect width="24" height="24" fill="currentColor" mask={`url(#${maskId})`} />
      </svg>
    );
  }
  return (
    <svg
      className="agent-glyph agent-glyph--plate"
      width={size}
      height={size}
      viewBox="0 0 100 100"
    >
      <rect className="agent-glyph__plate" width="100" height="100" rx="22" />
      <image href={logo.src} x="12" y="12" width="76" height="76" />
    </svg>
  );
}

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
        <LogoGlyph logo={logo} size={size} />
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
