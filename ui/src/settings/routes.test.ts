import type { Route } from "../client/records";
import { account, overview } from "../state/testing";
import {
  EMPTY_DRAFT,
  NEW_FORM,
  fetchProblem,
  formProblem,
  isAddress,
  routeDraft,
  routeFormReducer,
  statusLine,
  withFetched,
  withProtocol,
  withRow,
  withRowChange,
  type FormDraft,
} from "./routeForm";
import { routeLists } from "./routeList";

const good: FormDraft = {
  protocols: ["anthropic"],
  name: "Relay",
  url: "https://relay.example",
  key: "sk-abcdef123",
  models: [],
};

describe("the address test", () => {
  it.each([
    ["https://relay.example", true],
    ["  http://127.0.0.1:8080/v1 ", true],
    ["https:///relay.example", false],
    ["https:// relay.example", false],
    ["ftp://relay.example", false],
    ["relay.example", false],
  ])("%s is an address: %s", (text, expected) => {
    expect(isAddress(text)).toBe(expected);
  });
});

describe("the form's problem", () => {
  it.each<[string, Partial<FormDraft>, string | null]>([
    ["a complete anthropic route", {}, null],
    ["no name", { name: "  " }, "settings.routes.problem.name"],
    ["no key", { key: "" }, "settings.routes.problem.key"],
    ["an address without scheme", { url: "relay.example" }, "settings.routes.problem.url"],
    [
      "endpoint and key swapped",
      { url: "sk-abcdef123", key: "https://relay.example" },
      "settings.routes.problem.swapped",
    ],
    [
      "a gateway key typed as the endpoint",
      { url: "YT-abcdef123" },
      "settings.routes.problem.swapped",
    ],
    [
      "an address typed into the key field",
      { url: "", key: "https://relay.example" },
      "settings.routes.problem.swapped",
    ],
    ["no protocol", { protocols: [] }, "settings.routes.problem.protocol"],
    ["chat without a model", { protocols: ["chat"] }, "settings.routes.problem.model"],
    [
      "chat with only a blank row",
      { protocols: ["chat"], models: [{ id: 1, name: "  ", longContext: false }] },
      "settings.routes.problem.model",
    ],
    [
      "chat with a model",
      { protocols: ["chat"], models: [{ id: 1, name: "gpt-oss", longContext: false }] },
      null,
    ],
  ])("%s", (_, change, problem) => {
    expect(formProblem({ ...good, ...change })).toBe(problem);
  });

  it("asks a fetch for the key and the address only", () => {
    expect(fetchProblem({ ...good, name: "", protocols: [] })).toBeNull();
    expect(fetchProblem({ ...good, key: " " })).toBe("settings.routes.problem.key");
    expect(fetchProblem({ ...good, url: "yt-abcdef12345" })).toBe(
      "settings.routes.problem.swapped",
    );
  });
});

describe("the draft", () => {
  it("keeps the protocols in their fixed order whatever the order of ticking", () => {
    let draft = withProtocol(EMPTY_DRAFT, "chat", true);
    draft = withProtocol(draft, "anthropic", true);
    draft = withProtocol(draft, "responses", true);
    expect(withProtocol(draft, "responses", false).protocols).toEqual(["anthropic", "chat"]);
    expect(draft.protocols).toEqual(["anthropic", "responses", "chat"]);
  });

  it("orders fetched models as ticked, and unticking drops hand-typed rows of that name too", () => {
    let draft = withRow(EMPTY_DRAFT);
    draft = withRowChange(draft, 1, { name: " a " });
    for (const name of ["c", "b"]) draft = withFetched(draft, name, true);
    draft = withFetched(draft, "a", false);
    draft = withFetched(draft, "a", true);
    expect(draft.models.map((row) => row.name)).toEqual(["c", "b", "a"]);
    expect(draft.models.map((row) => row.id)).toEqual([2, 3, 4]);
  });

  it("is sent trimmed, without blank rows; the key is not part of it", () => {
    const draft = {
      ...good,
      name: "  Relay ",
      url: " https://relay.example ",
      models: [
        { id: 1, name: " m1 ", longContext: true },
        { id: 2, name: "   ", longContext: true },
      ],
    };
    expect(routeDraft(draft)).toEqual({
      protocols: ["anthropic"],
      name: "Relay",
      url: "https://relay.example",
      models: [{ name: "m1", longContext: true }],
    });
  });
});

describe("the status line", () => {
  it("shows a failure until the next edit, then the problem; the fetched names stay", () => {
    let form = routeFormReducer({ ...NEW_FORM, draft: good }, { type: "fetching" });
    expect(form.pending).toBe("fetching");
    form = routeFormReducer(form, { type: "fetched", names: [] });
    expect(statusLine(form).text).toEqual({ key: "settings.routes.fetch.none" });
    form = routeFormReducer(form, { type: "adding" });
    form = routeFormReducer(form, { type: "failed", message: "The key was refused" });
    expect(form.draft).toBe(good);
    expect(statusLine(form)).toEqual({ text: "The key was refused", alert: true, warning: true });
    form = routeFormReducer(form, { type: "edited", draft: { ...good, name: "" } });
    expect(statusLine(form)).toEqual({
      text: { key: "settings.routes.problem.name" },
      alert: false,
      warning: true,
    });
    expect(form.fetched).toEqual([]);
  });

  it("opens on the name problem and settles on the note about the key", () => {
    expect(statusLine(NEW_FORM).text).toEqual({ key: "settings.routes.problem.name" });
    expect(statusLine({ ...NEW_FORM, draft: good }).text).toEqual({
      key: "settings.routes.keyNote",
    });
  });
});

describe("the route lists", () => {
  const routes: Route[] = [
    {
      id: "yut",
      name: "YutAI",
      source: "builtin",
      protocols: ["anthropic", "chat"],
      baseUrl: "https://gw",
    },
    {
      id: "r-relay",
      name: "Relay",
      source: "manual",
      protocols: ["anthropic", "chat"],
      baseUrl: "https://relay.example",
    },
    { id: "r-bare", name: "Bare", source: "manual", protocols: [], baseUrl: "" },
  ];

  it("offers sign-in on the built-in routes only when the ready overview has no account", () => {
    expect(
      routeLists(routes, { status: "ready", overview: overview({ account: null }) }).builtin[0]!
        .signIn,
    ).toBe(true);
    expect(
      routeLists(routes, { status: "ready", overview: overview({ account: account() }) })
        .builtin[0]!.signIn,
    ).toBe(false);
    expect(routeLists(routes, { status: "loading" }).builtin[0]!.signIn).toBe(false);
  });

  it("describes custom routes by their protocols and address, leaving empty parts out", () => {
    const lists = routeLists(routes, { status: "loading" });
    expect(lists.custom.map((row) => row.detail)).toEqual([
      "Anthropic (Claude Code, Claude Desktop) + OpenAI compatible (OpenCode, Kilo and others) · https://relay.example",
      "",
    ]);
    expect(lists.note).toBe("settings.routes.howToUse");
    expect(routeLists(routes.slice(0, 1), { status: "loading" }).note).toBe(
      "settings.routes.customNone",
    );
  });
});
