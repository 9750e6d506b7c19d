import {
  agentLogo,
  cx,
  familyLogos,
  Icon,
  IconButton,
  LogoGlyph,
  type Logo,
  RowActions,
  Spinner,
} from "../kit";
import type { ModelFamily } from "../presentation/modelGroups";
import type { FamilySectionView, SpeedCell } from "./modelsView";

const LOGOS: Readonly<Record<Exclude<ModelFamily, "other">, Logo | undefined>> = {
  claude: agentLogo("claude-code"),
  gpt: agentLogo("codex"),
  gemini: familyLogos.google,
  deepseek: familyLogos.deepseek,
};

function FamilyLogo({ family }: { family: ModelFamily }) {
  const logo = family === "other" ? undefined : LOGOS[family];
  if (logo === undefined) return <Icon name="layers" size={14} className="model-family__logo" />;
  return <LogoGlyph logo={logo} className="model-family__logo" />;
}

function Speed({ cell }: { cell: SpeedCell }) {
  switch (cell.kind) {
    case "none":
      return null;
    case "running":
      return (
        <span className="model-family__speed">
          <Spinner label={cell.label} />
        </span>
      );
    case "done":
      return (
        <span className="model-family__speed" title={cell.title}>
          {cell.text}
        </span>
      );
    case "failed":
      return (
        <span className="model-family__speed model-family__speed--failed" title={cell.title}>
          {cell.label}
          <span className="visually-hidden">: {cell.message}</span>
        </span>
      );
  }
}

export function FamilySection({
  section,
  onTest,
  onMore,
}: {
  section: FamilySectionView;
  onTest: (model: string) => void;
  onMore: (family: ModelFamily) => void;
}) {
  const headingId = `model-family-${section.family}`;
  return (
    <section className="model-family" aria-labelledby={headingId}>
      <h2 className="model-family__title" id={headingId}>
        <FamilyLogo family={section.family} />
        <span className="model-family__name">{section.name}</span>
        <span className="model-family__count">{section.count}</span>
      </h2>
      <ul className="model-family__rows">
        {section.rows.map((row) => (
          <li key={row.id} className={cx("model-family__row", "reveals")}>
            <code className="model-family__id selectable">{row.id}</code>
            <Speed cell={row.speed} />
            <RowActions>
              <IconButton
                icon="gauge"
                size="small"
                label={row.testLabel}
                reason={row.testBlocked}
                disabled={row.testBlocked !== null}
                onClick={() => onTest(row.id)}
              />
            </RowActions>
          </li>
        ))}
      </ul>
      {section.more === null ? null : (
        <button
          type="button"
          className="button button--quiet button--small model-family__more"
          onClick={() => onMore(section.family)}
        >
          {section.more.label}
        </button>
      )}
    </section>
  );
}
