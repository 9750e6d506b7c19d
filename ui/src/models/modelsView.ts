// What the models page shows: the family sections with their rows and speed figures, the summary
// line of the speed tests and the header's controls, from the list, the search and the speed store.
import type { SpeedError } from "../client/records";
import { lookupMessage, lookupRef } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import { failureText, type FailureText } from "../presentation/errors";
import { formatDuration, formatRate, relativeTime } from "../presentation/format";
import { groupModels, normalQuery, type ModelFamily } from "../presentation/modelGroups";
import type { LoadState } from "../state/loader";
import { speedStatus, type SpeedState, type SpeedStatus, type SpeedTarget } from "../state/speed";

/** Rows a family shows before "more". */
export const ROWS_SHOWN = 6;
/** What a missing time shows. */
const MISSING = "—";

const FAMILY_NAMES: Readonly<Record<ModelFamily, MessageKey>> = {
  claude: "models.family.claude",
  gpt: "models.family.gpt",
  gemini: "models.family.gemini",
  deepseek: "models.family.deepseek",
  other: "models.family.other",
};

const FAILURE_LABELS: Readonly<Record<string, MessageKey>> = {
  YUT_RATE_LIMITED: "models.speed.failure.rateLimited",
  YUT_SPEEDTEST_TIMEOUT: "models.speed.failure.timeout",
  YUT_SPEEDTEST_UNSUPPORTED: "models.speed.failure.unsupported",
};

const HTTP_TOO_MANY_REQUESTS = 429;

export function speedFailureKey(error: SpeedError): MessageKey {
  if (Object.prototype.hasOwnProperty.call(FAILURE_LABELS, error.code)) {
    return FAILURE_LABELS[error.code] as MessageKey;
  }
  return error.status === HTTP_TOO_MANY_REQUESTS
    ? "models.speed.failure.rateLimited"
    : "models.speed.failure.other";
}

function duration(milliseconds: number | null): string {
  return milliseconds === null ? MISSING : formatDuration(milliseconds);
}

export type SpeedCell =
  | { kind: "none" }
  | { kind: "running"; label: string }
  | { kind: "done"; text: string; title: string }
  | { kind: "failed"; label: string; message: string; title: string };

export function speedCell(status: SpeedStatus, now: number): SpeedCell {
  switch (status.status) {
    case "idle":
      return { kind: "none" };
    case "running":
      return { kind: "running", label: lookupMessage("models.speed.testing") };
    case "done": {
      // A figure the program left out reads as one it could not measure.
      const { ttftMs = null, totalMs = null, tokensPerSecond = null } = status.result;
      const when = lookupRef(relativeTime(status.at, now));
      const first = lookupMessage("models.speed.first", { time: duration(ttftMs) });
      return {
        kind: "done",
        text: tokensPerSecond === null ? first : `${first} · ${formatRate(tokensPerSecond)}`,
        title: lookupMessage("models.speed.detail", {
          first: duration(ttftMs),
          total: duration(totalMs),
          when,
        }),
      };
    }
    case "failed":
      return {
        kind: "failed",
        label: lookupMessage(speedFailureKey(status.error)),
        message: status.error.message,
        title: lookupMessage("models.speed.failure.detail", {
          message: status.error.message,
          when: lookupRef(relativeTime(status.at, now)),
        }),
      };
  }
}

export interface ModelRowView {
  id: string;
  speed: SpeedCell;
  testLabel: string;
  /** Why the row's test cannot start now; null when it can. */
  testBlocked: string | null;
}

export interface FamilySectionView {
  family: ModelFamily;
  name: string;
  /** Models of the family that the search kept. */
  count: number;
  rows: ModelRowView[];
  /** The "more" button while some rows are hidden. */
  more: { family: ModelFamily; label: string } | null;
}

export type SummaryView =
  | { kind: "none" }
  | { kind: "billing"; text: string }
  | { kind: "running"; text: string }
  | { kind: "done"; text: string; again: { label: string; target: SpeedTarget } }
  | { kind: "failed"; title: string; failure: FailureText; target: SpeedTarget };

export function summaryView(speed: SpeedState, explained: boolean, now: number): SummaryView {
  if (speed.run.status === "running") {
    const { target } = speed.run;
    return {
      kind: "running",
      text:
        target.kind === "model"
          ? lookupMessage("models.speed.running.model", { model: target.model })
          : lookupMessage("models.speed.running.default"),
    };
  }
  const { summary } = speed;
  switch (summary.status) {
    case "done": {
      const tested =
        summary.count === 1
          ? lookupMessage("models.speed.tested.one")
          : lookupMessage("models.speed.tested.many", { count: summary.count });
      return {
        kind: "done",
        text: lookupMessage("models.speed.summary", {
          connect: formatDuration(summary.connectMs),
          tested,
          when: lookupRef(relativeTime(summary.at, now)),
        }),
        again: { label: lookupMessage("models.speed.again"), target: summary.target },
      };
    }
    case "failed":
      return {
        kind: "failed",
        title: lookupMessage("models.speed.failed"),
        failure: failureText(summary.error),
        target: summary.target,
      };
    case "none":
      return explained
        ? { kind: "none" }
        : { kind: "billing", text: lookupMessage("models.speed.billing") };
  }
}

export interface ModelsInput {
  list: LoadState<readonly string[]>;
  query: string;
  expanded: ReadonlySet<ModelFamily>;
  speed: SpeedState;
  /** A speed test was ever started in this web view. */
  explained: boolean;
  now: number;
}

export interface ModelsHeader {
  title: string;
  searchLabel: string;
  /** "{count} models available", only for a loaded list that is not empty. */
  count: string | null;
  /** The search and the test of the default models wait for a loaded list that is not empty. */
  controlsDisabled: boolean;
  testDefaults: { label: string; busy: boolean };
}

export type ModelsBody =
  | { kind: "loading"; status: string }
  | { kind: "failed"; failure: FailureText }
  | { kind: "empty"; title: string; body: string }
  | {
      kind: "list";
      summary: SummaryView;
      /** Announced while a search is typed. */
      matches: string | null;
      /** Shown in place of the sections when the search keeps nothing. */
      noMatch: { title: string; body: string } | null;
      sections: FamilySectionView[];
      footnote: string;
    };

export interface ModelsView {
  header: ModelsHeader;
  body: ModelsBody;
}

export interface SignedOutView {
  pageTitle: string;
  title: string;
  body: string;
  action: string;
}

/** Without an account the page only asks to sign in. */
export function signedOutView(): SignedOutView {
  return {
    pageTitle: lookupMessage("models.title"),
    title: lookupMessage("models.signedOut.title"),
    body: lookupMessage("models.signedOut.body"),
    action: lookupMessage("action.signInToYutAI"),
  };
}

function sectionView(
  family: ModelFamily,
  models: readonly string[],
  input: ModelsInput,
  testBlocked: string | null,
): FamilySectionView {
  const statuses = models.map((id) => speedStatus(input.speed, id));
  const all = input.expanded.has(family);
  // A tested model never hides behind "more".
  const shown = models.filter(
    (_, index) => all || index < ROWS_SHOWN || statuses[index]?.status !== "idle",
  );
  const hidden = models.length - shown.length;
  const rows = shown.map((id) => ({
    id,
    speed: speedCell(speedStatus(input.speed, id), input.now),
    testLabel: lookupMessage("models.speed.testOne", { model: id }),
    testBlocked,
  }));
  return {
    family,
    name: lookupMessage(FAMILY_NAMES[family]),
    count: models.length,
    rows,
    more: hidden > 0 ? { family, label: lookupMessage("models.more", { count: hidden }) } : null,
  };
}

export function modelsView(input: ModelsInput): ModelsView {
  const running = input.speed.run.status === "running";
  const list =
    input.list.status === "ready" || input.list.status === "reloading" ? input.list.value : null;
  const header: ModelsHeader = {
    title: lookupMessage("models.title"),
    searchLabel: lookupMessage("models.search"),
    count:
      list !== null && list.length > 0
        ? lookupMessage("models.count", { count: list.length })
        : null,
    controlsDisabled: list === null || list.length === 0,
    testDefaults: {
      label: lookupMessage(running ? "models.speed.testing" : "tip.speedTest"),
      busy: running,
    },
  };
  if (input.list.status === "loading") {
    return { header, body: { kind: "loading", status: lookupMessage("models.loading") } };
  }
  if (input.list.status === "failed") {
    return { header, body: { kind: "failed", failure: failureText(input.list.error) } };
  }
  if (list === null || list.length === 0) {
    return {
      header,
      body: {
        kind: "empty",
        title: lookupMessage("models.empty.title"),
        body: lookupMessage("models.empty.body"),
      },
    };
  }
  const testBlocked = running ? lookupMessage("models.speed.busy") : null;
  const groups = groupModels(list, input.query);
  const searching = normalQuery(input.query) !== "";
  const found = groups.reduce((sum, group) => sum + group.models.length, 0);
  return {
    header,
    body: {
      kind: "list",
      summary: summaryView(input.speed, input.explained, input.now),
      matches: searching ? lookupMessage("models.matches", { count: found }) : null,
      noMatch:
        groups.length === 0
          ? {
              title: lookupMessage("models.noMatch.title", { query: input.query.trim() }),
              body: lookupMessage("models.noMatch.body"),
            }
          : null,
      sections: groups.map((group) => sectionView(group.family, group.models, input, testBlocked)),
      footnote: lookupMessage("models.footnote"),
    },
  };
}
