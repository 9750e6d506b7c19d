import {
  ACCOUNT_BANNERS,
  AGENT_IDS,
  CONFIG_GROUPS,
  CONFIG_ITEM_STATES,
  DIALOG_POINTS,
  DISPLAY_KINDS,
  DOCTOR_GROUPS,
  DOCTOR_STATUSES,
  INSTALL_STAGES,
  OUTDATED_REASONS,
  OWN_COPY,
  PLURAL_KEYS,
  PREFERENCE_APPLIES,
  PREFERENCE_LOCKS,
  RAIL_HINT_OF_KIND,
  ROUTE_PROTOCOLS,
  ROUTE_SOURCES,
  SESSION_BLOCKS,
  SIGNOUT_STATUSES,
  STATUS_OF_KIND,
  SURFACES,
  SWITCH_POINTS,
  UNINSTALL_POINTS,
  WHAT_HAPPENS_POINTS,
} from "./families";
import { duplicateKeys, featureTables, messageTables, windowsOverrides } from "./tables";

// The fixed key list, group by group: "group, rest1, rest2" stands for "group.rest1", ...
const KEY_GROUPS: readonly [string, string][] = [
  ["action", "retry, cancel, close, undo, topUp, signIn, signInToYutAI"],
  ["app", "title"],
  ["balance", "label"],
  ["banner.expiring", "title, body, action"],
  ["banner.low-balance", "title, body, action"],
  ["banner.offline", "title, body, action"],
  ["banner.rejected", "title, body, action"],
  ["banner.signed-out", "title, body, action"],
  ["config", "title"],
  ["config.backup", "title"],
  ["config.group", "gateway, key, cleared, model, catalog, session, profile, preference, count"],
  ["config.item", "state.edited, state.missing, state.unknown, disconnect.keep"],
  ["config.kept", "title"],
  ["config.outdated", "title, modelsAdded, modelsRemoved, empty, arrow"],
  ["config.owned", "title, missing"],
  [
    "config.prefs",
    "resolved, highRisk, unsupported, locked.outdated, locked.broken, locked.overridden, applies.immediate, applies.new-session, applies.no-restart, applies.restart, confirmRisk.title, confirmRisk.body, confirmRisk.confirm, toast.changed, conflict.title, conflict.item, conflict.itemPlain, conflict.separator, conflict.toast",
  ],
  ["config.raw", "summary"],
  [
    "config.summary",
    "items, itemsOwned, fileGone, unreadable, note.intact, note.edited, note.kept, note.fileGone, note.unreadable, note.outdated",
  ],
  [
    "doctor",
    "title, copy, recheck, checking, summary, fix, fixing, fixed, fixFailed, copied, copyFailed, checkedAt, footnote",
  ],
  ["doctor.copy", "unavailable"],
  ["doctor.count", "ok, warn, fail"],
  ["doctor.empty", "title, body"],
  ["doctor.group", "account, tools, other"],
  ["doctor.report", "title, version, gateway"],
  ["doctor.status", "ok, warn, fail"],
  [
    "error",
    "yut, unavailable, rejected, spawn, timeout, installStalled, installTimeout, exit, protocol, install, uninstall, unexpected",
  ],
  ["error.uninstall", "denied, released"],
  ["error.yut", "keyMalformed, keyMalformed.hint, keyInvalid, keyInvalid.hint"],
  ["login", "title, lead, or, reuse, done, envOverride"],
  ["login.browser", "action, note, waiting, waitingNote, reopen, copy, useKey"],
  ["login.key", "label, placeholder, reveal, submitting, console"],
  ["login.renew", "lead"],
  ["main", "openBlocked, launchNote, experimentalNote"],
  [
    "main.action",
    "openApp, openingApp, openTerminalIn, openingTerminal, moreProjects, chooseFolder, connect, connecting, repair, repairing, takeover, disconnect, disconnecting, install, installing, download, fetch, fetching, resume, acknowledge, more, prepareCode, reconnect, update, updating, openShort",
  ],
  ["main.bundled", "title, name, stuck, note"],
  ["main.changes", "summary, loading, modify, create, writes, replaces, owned"],
  ["main.connection", "note.foreign"],
  [
    "main.delete",
    "clear, pick, count, pickAll, pickNone, busy, deleting, action.one, action.other, dialog.title.one, dialog.title.other, dialog.gone.title, dialog.gone.body, dialog.close.title, dialog.close.body, dialog.confirm.one, dialog.confirm.other, toast.deleted.one, toast.deleted.other, dialog.where, dialog.folder.one, dialog.folder.other, toast.partial.one, toast.partial.other, toast.gone, failed.one, failed.other, reason.active, reason.outside, reason.missing, reason.refused, reason.unsure, reason.ambiguous, reason.unconfirmed, reason.late, reason.unknown, reason.unsent, reason.other",
  ],
  [
    "main.dialog",
    "uninstall.title.app, uninstall.title.cli, uninstall.trash.title, uninstall.trash.body, uninstall.command.title, uninstall.command.body, uninstall.settings.title, uninstall.settings.body, uninstall.disconnect.title, uninstall.disconnect.body, uninstall.left.title, uninstall.left.body, uninstall.kept.title, uninstall.kept.body, uninstall.confirm, uninstall.open, claude-desktop.connect.title, claude-desktop.connect.description, claude-desktop.connect.1.title, claude-desktop.connect.1.body, claude-desktop.connect.2.title, claude-desktop.connect.2.body, claude-desktop.connect.3.title, claude-desktop.connect.3.body, claude-desktop.connect.confirm, claude-desktop.disconnect.title, claude-desktop.disconnect.description, claude-desktop.disconnect.1.title, claude-desktop.disconnect.1.body, claude-desktop.disconnect.2.title, claude-desktop.disconnect.2.body, claude-desktop.disconnect.3.title, claude-desktop.disconnect.3.body, claude-desktop.disconnect.confirm, codex.disconnect.title, codex.disconnect.description, codex.disconnect.1.title, codex.disconnect.1.body, codex.disconnect.2.title, codex.disconnect.2.body, codex.disconnect.3.title, codex.disconnect.3.body, codex.disconnect.footnote, codex.disconnect.confirm, generic.connect.title, generic.connect.description, generic.connect.1.title, generic.connect.1.body, generic.connect.confirm, generic.disconnect.title, generic.disconnect.description, generic.disconnect.1.title, generic.disconnect.1.body, generic.disconnect.confirm, workbuddy.connect.title, workbuddy.connect.description, workbuddy.connect.1.title, workbuddy.connect.1.body, workbuddy.connect.2.title, workbuddy.connect.2.body, workbuddy.connect.3.title, workbuddy.connect.3.body, workbuddy.connect.confirm, switch.title, switch.app.title, switch.app.body, switch.sessions.title, switch.sessions.body, switch.own.title, switch.own.body, switch.own.generic.title, switch.own.generic.body, switch.own.claude-code.title, switch.own.claude-code.body, switch.conversations.title, switch.conversations.body, switch.confirm, signIn.title, signIn.body, signIn.confirm, claude-code.connect.title, claude-code.connect.description, claude-code.connect.1.title, claude-code.connect.1.body, claude-code.connect.2.title, claude-code.connect.2.body, claude-code.connect.3.title, claude-code.connect.3.body, claude-code.connect.confirm, claude-code.disconnect.title, claude-code.disconnect.description, claude-code.disconnect.1.title, claude-code.disconnect.1.body, claude-code.disconnect.2.title, claude-code.disconnect.2.body, claude-code.disconnect.confirm",
  ],
  ["main.disabled", "busy, failed"],
  ["main.download", "amount, percent, speed.mb, speed.kb, seconds, minutes, hours, hoursMinutes"],
  ["main.empty", "title, body"],
  ["main.footnote", "claude-desktop, workbuddy"],
  ["main.foreign", "title, body"],
  [
    "main.install",
    "starting, stage.download, stage.check, stage.unpack, stage.verify, stage.reveal, running, hint, failed, output, noOutput",
  ],
  ["main.installs", "title, app, cli, absent, unavailable"],
  [
    "main.intro",
    "claude-desktop, connectable, installable, download, fetchable, absent, choose, workbuddy",
  ],
  ["main.launch", "title"],
  ["main.modelPicker", "title, description, search, loading, empty, current, confirm, note.codex"],
  ["main.more", "reveal, uninstall, uninstall.app, uninstall.cli, usage"],
  ["main.node", "title, body, action"],
  ["main.outdated", "title, body.key, body.login, body.models, body.route"],
  ["main.overridden", "title, body"],
  ["main.projects", "title, empty"],
  ["main.repair", "title, broken-helper, broken-file"],
  [
    "main.route",
    "gateway.outdated.key, gateway.outdated.login, gateway.outdated.models, gateway.outdated.route, own.workbuddy, gateway.offer.workbuddy, title, gateway, own, launch, other, tool, inUse, gateway.viaRoute, gateway.standby, gateway.standby.claude-desktop, gateway.signIn, byokHint, byokAction, own.title, own.backedUp, own.current, own.standby, own.standby.generic, own.standby.claude-code, own.standby.claude-desktop, own.claude-desktop, own.overridden, gateway.active, gateway.activeModel, gateway.foreign, gateway.offer, gateway.offer.claude-desktop, gateway.overridden, gateway.broken",
  ],
  ["main.routesProblem", "title, body"],
  [
    "main.sessions",
    "title, newHint, untitled, list, more, moreFolders, loading, empty, failed, fork, forkHint, blocked.missing-dir",
  ],
  [
    "main.thirdParty",
    "title, switch.use, switch.inUse, default.use, default.inUse, backToGateway, missing",
  ],
  [
    "main.toast",
    "uninstalled, uninstalledReleased, uninstallSettings, connected, repaired, disconnected, installed, codePrepared, appRevealed, installerOpened, downloadPageOpened, undone, revealFailed, reconnected, updated, modelChanged, routeSwitched, ownSwitched, ownSwitched.generic, ownSwitched.claude-code, ownSwitched.claude-desktop, routeDefault",
  ],
  ["main.unreadable", "title, body"],
  ["main.unsupported", "body"],
  [
    "main.version",
    "app, appUpdate, cli, cliUpdate, installed, installedUpdate, installedUnknown, installedUnknownUpdate, absent",
  ],
  [
    "main.whatHappens",
    "title, headline.modify, headline.modifyOwned, headline.create, headline.createOwned, headline.pending, claude-code.summary, claude-code.1.title, claude-code.1.body, claude-code.2.title, claude-code.2.body, codex.summary, codex.1.title, codex.1.body, codex.2.title, codex.2.body, claude-desktop.headline.modify, claude-desktop.headline.modifyOwned, claude-desktop.headline.create, claude-desktop.headline.createOwned, claude-desktop.summary, claude-desktop.1.title, claude-desktop.1.body, claude-desktop.2.title, claude-desktop.2.body, claude-desktop.3.title, claude-desktop.3.body, workbuddy.headline.modify, workbuddy.headline.create, workbuddy.summary, workbuddy.1.title, workbuddy.1.body, workbuddy.2.title, workbuddy.2.body, workbuddy.3.title, workbuddy.3.body, generic.summary, generic.1.title, generic.1.body",
  ],
  ["models", "title, search, more, loading, matches, count, footnote"],
  ["models.empty", "title, body"],
  ["models.family", "claude, gpt, gemini, deepseek, other"],
  ["models.noMatch", "title, body"],
  ["models.signedOut", "title, body"],
  [
    "models.speed",
    "testOne, testing, busy, billing, running.default, running.model, summary, tested.one, tested.many, again, failed, first, detail, failure.rateLimited, failure.timeout, failure.unsupported, failure.other, failure.detail",
  ],
  ["overview", "loading"],
  [
    "popover",
    "title, signIn, tools, openApp, openProject, choose, chooseHint, chooseTerminal, chooseProject, chooseOther, projects, continue, connect, connectAction, connectHint, opening, failed, footer, main, settings, quit",
  ],
  ["popover.attention", "label, hint"],
  ["popover.tools", "empty"],
  ["rail", "label, doctor, models, settings, usage, balance, collapse, expand"],
  ["rail.doctor", "problems"],
  ["rail.group", "installed, missing"],
  [
    "rail.hint",
    "connected, standby, foreign, available, repair, ready, absent, unsupported, overridden, unreadable, outdated",
  ],
  ["rail.settings", "hint"],
  [
    "settings",
    "title, general, language, theme, terminal, account, routes, logout, cleanup, about, back",
  ],
  ["settings.about", "app, helper.note, reveal, revealFailed, appLabel, cliLabel"],
  ["settings.account", "unnamed, expires, forever, env, signedOut, signedOut.detail"],
  ["settings.back", "hint"],
  ["settings.cleanup", "detail, action, nothing"],
  ["settings.group", "appearance, open, signIn, cleanup, versions"],
  ["settings.language", "system"],
  [
    "settings.routes",
    "yut, custom, customNone, addOpen, addDescription, problem.protocol, builtin, howToUse, source.manual, protocol.anthropic, protocol.responses, protocol.chat, addTitle, field.protocol, field.name, field.url, field.key, add, urlNote, models, modelsNote, fetch, fetching, addModel, modelName, removeModel, fetch.found, fetch.none, adding, remove, remove.tip, remove.title, remove.body, keyNote, problem.name, problem.url, problem.swapped, problem.model, problem.key",
  ],
  ["settings.terminal", "detail, value"],
  ["settings.theme", "system, light, dark"],
  ["signout", "restart, foreign, separator, working"],
  ["signout.cleanup", "title, description, restore, login, confirm"],
  ["signout.done", "title, body, quit"],
  ["signout.failed", "title, description"],
  ["signout.logout", "title, plain, connected, consequence, all, only, confirm"],
  ["signout.running", "title, description, cannotCancel"],
  ["signout.status", "done, current, failed, pending"],
  ["signout.step", "disconnect, logout"],
  ["spinner", "label"],
  [
    "status",
    "unsupported, absent, available, ready, connected, standby, repair, overridden, outdated, unreadable",
  ],
  ["time", "justNow, minutes, hours, yesterday, days"],
  [
    "tip",
    "openApp, openTerminal, connect, reconnect, repair, update, takeover, disconnect, install, prepareCode, fetch, download, switch, switchGateway, switchOwn, default, changeModel, manageRoutes, continue, chooseFolder, doctorFix, speedTest, console",
  ],
  ["update", "title, channel, badge, check, checking, install, retry, relaunch, notes"],
  ["update.downloading", "percent, bytes"],
  [
    "update.status",
    "idle, checking, current, available, downloading, ready, checkFailed, downloadFailed, relaunchFailed",
  ],
  ["usage", "title, keySpend, unknown, details"],
  ["usage.signedOut", "title, body"],
];

const FEATURE_SIZES = {
  shared: 59,
  config: 53,
  whatHappens: 39,
  dialogs: 80,
  doctor: 28,
  login: 19,
  agent: 226,
  models: 36,
  popover: 24,
  sessions: 50,
  settings: 107,
  tips: 24,
  update: 20,
  usage: 6,
};

const enKeys = Object.keys(messageTables.en);
const placeholders = (text: string) =>
  [...new Set([...text.matchAll(/\{([A-Za-z0-9_]+)\}/g)].map((match) => match[1]))].sort();

describe("message tables", () => {
  it("hold exactly the fixed 771 keys, the same in both languages, none defined twice", () => {
    const expected = KEY_GROUPS.flatMap(([group, rest]) =>
      rest.split(", ").map((part) => `${group}.${part}`),
    );
    expect(expected).toHaveLength(771);
    expect([...enKeys].sort()).toEqual([...expected].sort());
    expect(Object.keys(messageTables.zh).sort()).toEqual([...expected].sort());
    expect(duplicateKeys).toEqual([]);
  });

  it("are merged from the fourteen feature tables of their fixed sizes", () => {
    const sizes = Object.fromEntries(
      Object.entries(featureTables).map(([name, table]) => [name, Object.keys(table).length]),
    );
    expect(sizes).toEqual(FEATURE_SIZES);
  });

  it("give every key a text in both languages with the same placeholders", () => {
    const faults = enKeys.flatMap((key) => {
      const en = messageTables.en[key as keyof typeof messageTables.en];
      const zh = messageTables.zh[key as keyof typeof messageTables.zh];
      if (!en.trim() || !zh.trim()) return [`${key}: empty`];
      const [a, b] = [placeholders(en), placeholders(zh)];
      return a.join() === b.join() ? [] : [`${key}: en {${a.join()}} zh {${b.join()}}`];
    });
    expect(faults).toEqual([]);
  });

  it("have Windows variants only for known keys, with the same placeholders", () => {
    expect(Object.keys(windowsOverrides.en)).toHaveLength(12);
    expect(Object.keys(windowsOverrides.zh).sort()).toEqual(
      Object.keys(windowsOverrides.en).sort(),
    );
    for (const language of ["en", "zh"] as const) {
      for (const [key, text] of Object.entries(windowsOverrides[language])) {
        const base = messageTables[language][key as keyof typeof messageTables.en];
        expect(base, key).toBeDefined();
        expect(text, key).not.toBe(base);
        expect(placeholders(text), key).toEqual(placeholders(base));
      }
    }
  });

  it("use YUT and YutAI as the product and service names", () => {
    expect(messageTables.en["app.title"]).toBe("YUT");
    expect(messageTables.zh["app.title"]).toBe("YUT");
    const misspelt = Object.entries(messageTables.en).filter(([, text]) =>
      /\b(Yut|yutai|YUTAI|YutAi)\b/.test(text),
    );
    expect(misspelt).toEqual([]);
  });
});

describe("keys built from data", () => {
  const has = (key: string) => Object.prototype.hasOwnProperty.call(messageTables.en, key);
  const missing = (keys: string[]) => keys.filter((key) => !has(key));
  const points = (prefix: string, count: number) =>
    Array.from({ length: count }, (_, n) => [
      `${prefix}.${n + 1}.title`,
      `${prefix}.${n + 1}.body`,
    ]).flat();

  it.each<[string, string[]]>([
    [
      "statuses and rail hints of display kinds",
      DISPLAY_KINDS.flatMap((kind) => [STATUS_OF_KIND[kind], RAIL_HINT_OF_KIND[kind]]),
    ],
    ["config groups", CONFIG_GROUPS.map((group) => `config.group.${group}`)],
    ["config item states", CONFIG_ITEM_STATES.map((state) => `config.item.state.${state}`)],
    ["preference applies", PREFERENCE_APPLIES.map((when) => `config.prefs.applies.${when}`)],
    ["preference locks", PREFERENCE_LOCKS.map((lock) => `config.prefs.locked.${lock}`)],
    ["doctor check groups", DOCTOR_GROUPS.map((group) => `doctor.group.${group}`)],
    [
      "doctor statuses",
      DOCTOR_STATUSES.flatMap((s) => [`doctor.status.${s}`, `doctor.count.${s}`]),
    ],
    ["route protocols", ROUTE_PROTOCOLS.map((protocol) => `settings.routes.protocol.${protocol}`)],
    ["route sources", ROUTE_SOURCES.map((source) => `settings.routes.source.${source}`)],
    [
      "account banners",
      ACCOUNT_BANNERS.flatMap((kind) =>
        ["title", "body", "action"].map((part) => `banner.${kind}.${part}`),
      ),
    ],
    [
      "outdated reasons",
      OUTDATED_REASONS.flatMap((reason) => [
        `main.outdated.body.${reason}`,
        `main.route.gateway.outdated.${reason}`,
      ]),
    ],
    ["install stages", INSTALL_STAGES.map((stage) => `main.install.stage.${stage}`)],
    ["session blocks", SESSION_BLOCKS.map((block) => `main.sessions.blocked.${block}`)],
    [
      "uninstall dialog",
      [
        ...UNINSTALL_POINTS.flatMap((point) => [
          `main.dialog.uninstall.${point}.title`,
          `main.dialog.uninstall.${point}.body`,
        ]),
        ...SURFACES.map((surface) => `main.dialog.uninstall.title.${surface}`),
        ...SURFACES.map((surface) => `main.more.uninstall.${surface}`),
      ],
    ],
    [
      "switch points",
      SWITCH_POINTS.flatMap((point) => [
        `main.dialog.switch.${point}.title`,
        `main.dialog.switch.${point}.body`,
      ]),
    ],
    ["sign-out statuses", SIGNOUT_STATUSES.map((status) => `signout.status.${status}`)],
    ["plural pairs", PLURAL_KEYS.flatMap((base) => [`${base}.one`, `${base}.other`])],
  ])("exist for %s", (_, keys) => {
    expect(missing(keys)).toEqual([]);
  });

  it("exist for the numbered points and copy of every agent, its own or the generic one", () => {
    const own = <T extends string>(list: readonly T[], id: string) =>
      (list as readonly string[]).includes(id) ? id : "generic";
    const keys = AGENT_IDS.flatMap((id) => {
      const copy = id in WHAT_HAPPENS_POINTS ? (id as keyof typeof WHAT_HAPPENS_POINTS) : "generic";
      const intro = own(OWN_COPY.intro, id);
      return [
        `main.whatHappens.${copy}.summary`,
        ...points(`main.whatHappens.${copy}`, WHAT_HAPPENS_POINTS[copy]),
        intro === "generic" ? "main.intro.connectable" : `main.intro.${intro}`,
        own(OWN_COPY.ownNote, id) === "generic" ? "main.route.own.current" : `main.route.own.${id}`,
        own(OWN_COPY.gatewayOffer, id) === "generic"
          ? "main.route.gateway.offer"
          : `main.route.gateway.offer.${id}`,
        `main.route.own.standby.${own(OWN_COPY.ownStandby, id)}`,
        `main.toast.ownSwitched.${own(OWN_COPY.ownSwitched, id)}`,
        ...(own(OWN_COPY.footnote, id) === "generic" ? [] : [`main.footnote.${id}`]),
      ];
    });
    const dialogs = Object.entries(DIALOG_POINTS).flatMap(([copy, count]) => [
      ...["title", "description", "confirm"].map((part) => `main.dialog.${copy}.${part}`),
      ...points(`main.dialog.${copy}`, count),
    ]);
    expect(missing([...keys, ...dialogs])).toEqual([]);
    // A point past the last is not there: the counts are the tables' own.
    const beyond = Object.entries(WHAT_HAPPENS_POINTS).map(
      ([copy, count]) => `main.whatHappens.${copy}.${count + 1}.title`,
    );
    expect(beyond.filter(has)).toEqual([]);
  });

  it("pair every .one key with its .other form", () => {
    const ones = enKeys.filter((key) => key.endsWith(".one")).map((key) => key.slice(0, -4));
    const unpaired = ones.filter((base) => !has(`${base}.other`) && !has(`${base}.many`));
    expect(unpaired).toEqual([]);
    expect(ones.filter((base) => has(`${base}.other`)).sort()).toEqual([...PLURAL_KEYS].sort());
  });
});
