import { CONNECTIONS, type Connection } from "../client/records";
import { hasMessage } from "../messages/lookup";
import { displayKind, openAllowed, primaryAction, railMark, statusKey } from "./display";

describe("display kind", () => {
  it.each([
    ["unsupported", "persistent", "unsupported", undefined, "status.unsupported"],
    ["absent", "persistent", "absent", undefined, "status.absent"],
    ["available", "persistent", "connectable", "connect", "status.available"],
    ["available", "launch", "launch", undefined, "status.ready"],
    ["available", "other", "launch", undefined, "status.ready"],
    ["connected", "persistent", "connected", undefined, "status.connected"],
    ["connected-edited", "persistent", "connected", undefined, "status.connected"],
    ["standby", "persistent", "standby", undefined, "status.standby"],
    ["broken-helper", "persistent", "broken", "repair", "status.repair"],
    ["broken-file", "persistent", "broken", "repair", "status.repair"],
    ["overridden", "persistent", "overridden", "reconnect", "status.overridden"],
    ["foreign", "persistent", "foreign", undefined, "status.connected"],
    ["outdated", "persistent", "outdated", "update", "status.outdated"],
    ["unreadable", "persistent", "unreadable", "inspect", "status.unreadable"],
  ] as const)("%s (%s) is %s", (connection, mode, kind, action, status) => {
    const agent = { connection, mode };
    expect(displayKind(agent)).toBe(kind);
    expect(primaryAction(agent)).toBe(action);
    expect(statusKey(agent)).toBe(status);
  });

  it("covers every connection with keys that exist", () => {
    for (const connection of CONNECTIONS) {
      const mark = railMark({ connection, mode: "persistent" });
      expect(hasMessage(mark.hint) && hasMessage(mark.label)).toBe(true);
    }
    expect(displayKind({ connection: "novel" as Connection, mode: "persistent" })).toBe(
      "unsupported",
    );
  });

  it.each([
    [
      "foreign",
      { mark: null, hint: "rail.hint.foreign", dimmed: false, label: "status.connected" },
    ],
    [
      "overridden",
      { mark: "dot", hint: "rail.hint.overridden", dimmed: false, label: "status.overridden" },
    ],
    [
      "unreadable",
      { mark: "dot", hint: "rail.hint.unreadable", dimmed: false, label: "status.unreadable" },
    ],
    ["absent", { mark: null, hint: "rail.hint.absent", dimmed: true, label: "status.absent" }],
    [
      "broken-file",
      { mark: "dot", hint: "rail.hint.repair", dimmed: false, label: "status.repair" },
    ],
  ] as const)("rail mark of %s", (connection, mark) => {
    expect(railMark({ connection, mode: "persistent" })).toEqual(mark);
  });

  it("allows opening unless broken", () => {
    expect(openAllowed("broken")).toBe(false);
    expect(openAllowed("unreadable")).toBe(true);
  });
});
