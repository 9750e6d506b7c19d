import type { Agent } from "../client/records";
import { agent } from "../state/testing";
import { canChooseFolder, surfacesPresent, type SurfacesPresent } from "./surfaces";

describe("surfaces present", () => {
  it.each([
    ["a command line with its version", {}, { app: false, cli: true }],
    [
      "an app alone",
      { surfaces: ["desktop"], appPath: "/Apps/X", cliVersion: null },
      { app: true, cli: false },
    ],
    [
      "an app and a command line of unknown version",
      { surfaces: ["desktop", "cli"], appPath: "/Apps/X", cliVersion: null },
      { app: true, cli: false },
    ],
    [
      "an app and a command line with its version",
      { surfaces: ["desktop", "cli"], appPath: "/Apps/X", cliVersion: "2.0" },
      { app: true, cli: true },
    ],
    [
      "a command line of unknown version without an app",
      { cliVersion: null },
      { app: false, cli: true },
    ],
    ["a command line that is not installed", { installed: false }, { app: false, cli: false }],
    ["no command-line surface", { surfaces: ["desktop"] }, { app: false, cli: false }],
  ] satisfies [string, Partial<Agent>, SurfacesPresent][])("%s", (_name, fields, expected) => {
    expect(surfacesPresent(agent({ id: "x", ...fields }))).toEqual(expected);
  });
});

describe("choosing a folder", () => {
  it.each([
    ["connected", true],
    ["available", true],
    ["broken-helper", false],
    ["broken-file", false],
    ["unreadable", true],
  ] as const)("with the connection %s: %s", (connection, expected) => {
    expect(canChooseFolder(agent({ id: "x", connection }))).toBe(expected);
  });

  it("needs the command line", () => {
    expect(canChooseFolder(agent({ id: "x", surfaces: ["desktop"], appPath: "/Apps/X" }))).toBe(
      false,
    );
  });
});
