import {
  EnvelopeError,
  InstallFailed,
  InstallTimedOut,
  ProtocolMismatch,
  ShellError,
  UninstallFailed,
  YutError,
} from "../client/errors";
import { lookupMessage } from "../messages/lookup";
import { errorMessage, errorText, failureText } from "./errors";

describe("errorMessage", () => {
  it.each([
    [
      new YutError("YUT_KEY_MALFORMED", "bad"),
      {
        key: "error.yut.keyMalformed",
        parameters: { code: "YUT_KEY_MALFORMED" },
        detail: lookupMessage("error.yut.keyMalformed.hint"),
      },
    ],
    [
      new YutError("YUT_KEY_INVALID", "bad", "ignored"),
      {
        key: "error.yut.keyInvalid",
        parameters: { code: "YUT_KEY_INVALID" },
        detail: lookupMessage("error.yut.keyInvalid.hint"),
      },
    ],
    [
      new YutError("YUT_X", "It broke", "Try again"),
      { key: "error.yut", parameters: { message: "It broke", code: "YUT_X" }, detail: "Try again" },
    ],
    [
      new YutError("YUT_X", "It broke"),
      { key: "error.yut", parameters: { message: "It broke", code: "YUT_X" } },
    ],
    [new InstallFailed(2), { key: "error.install", parameters: { code: 2 } }],
    [new InstallFailed(null), { key: "error.install", parameters: { code: "?" } }],
    [
      new InstallTimedOut("timeout", 5_400),
      { key: "error.installTimeout", parameters: { minutes: 90 } },
    ],
    [
      new InstallTimedOut("timeout", 89),
      { key: "error.installTimeout", parameters: { minutes: 1 } },
    ],
    [
      new InstallTimedOut("stalled", 600),
      { key: "error.installStalled", parameters: { minutes: 10 } },
    ],
    [new ProtocolMismatch("no envelope"), { key: "error.protocol", detail: "no envelope" }],
    [
      new ShellError({ kind: "unavailable", detail: "d" }),
      { key: "error.unavailable", detail: "d" },
    ],
    [new ShellError({ kind: "rejected", detail: "d" }), { key: "error.rejected", detail: "d" }],
    [new ShellError({ kind: "spawn", detail: "d" }), { key: "error.spawn", detail: "d" }],
    [
      new ShellError({ kind: "timeout", seconds: 60 }),
      { key: "error.timeout", parameters: { seconds: 60 } },
    ],
    [
      new ShellError({ kind: "stalled", seconds: 30 }),
      { key: "error.timeout", parameters: { seconds: 30 } },
    ],
    [
      new ShellError({ kind: "exit", code: null, stderr: "boom" }),
      { key: "error.exit", parameters: { code: "?" }, detail: "boom" },
    ],
    [
      new ShellError({ kind: "exit", code: 3, stderr: "" }),
      { key: "error.exit", parameters: { code: 3 }, detail: "" },
    ],
    [
      new ShellError({ kind: "unknown", detail: "odd" }),
      { key: "error.unexpected", detail: "odd" },
    ],
    [new EnvelopeError("json", "not json"), { key: "error.unexpected", detail: "not json" }],
    ["plain", { key: "error.unexpected", detail: "plain" }],
  ])("maps %o", (error, message) => {
    expect(errorMessage(error)).toEqual(message);
  });

  it("explains an uninstall refused for permissions, after the last three lines", () => {
    const error = new UninstallFailed(243, {
      command: "npm rm -g codex",
      disconnected: true,
      output: [
        "npm ERR! one",
        "   ",
        "npm ERR! code EACCES",
        "npm ERR! path /usr/lib",
        "npm ERR! end",
      ],
    });
    expect(errorMessage(error)).toEqual({
      key: "error.uninstall",
      parameters: { code: 243 },
      detail: [
        "npm ERR! code EACCES",
        "npm ERR! path /usr/lib",
        "npm ERR! end",
        lookupMessage("error.uninstall.denied", { command: "npm rm -g codex" }),
        lookupMessage("error.uninstall.released"),
      ].join(" "),
    });
  });

  it.each([
    ["no command", { output: ["EPERM here"] }, "EPERM here"],
    ["a word that only contains the code", { command: "c", output: ["XEACCES"] }, "XEACCES"],
    ["nothing to say", { output: [" "] }, undefined],
  ])("gives no permission sentence with %s", (_name, details, detail) => {
    expect(errorMessage(new UninstallFailed(1, details)).detail).toBe(detail);
  });
});

describe("failureText", () => {
  it("looks up the failure's message and keeps its detail", () => {
    expect(failureText(new ShellError({ kind: "exit", code: null, stderr: "boom" }))).toEqual({
      message: "The yut command line exited unexpectedly (exit code ?).",
      detail: "boom",
    });
  });
});

describe("errorText", () => {
  it("adds the program's hint after the message, and only for the program's errors", () => {
    expect(errorText(new YutError("YUT_X", "It broke", "Try again"))).toBe(
      `${lookupMessage("error.yut", { message: "It broke", code: "YUT_X" })} Try again`,
    );
    const shell = new ShellError({ kind: "spawn", detail: "no such file" });
    expect(errorText(shell)).toBe(lookupMessage("error.spawn"));
  });
});
