import {
  EnvelopeError,
  InstallFailed,
  InstallTimedOut,
  ProtocolMismatch,
  ShellError,
  UninstallFailed,
  YutError,
} from "./errors";

describe("error classes", () => {
  it.each([
    [new YutError("YUT_KEY_INVALID", "refused"), "YutError", "refused"],
    [new ShellError({ kind: "timeout", seconds: 60 }), "ShellError", "yut shell failure: timeout"],
    [new ShellError({ kind: "unknown", detail: "x" }), "ShellError", "yut shell failure: unknown"],
    [
      new ShellError({ kind: "exit", code: -1, stderr: "\n  npm failed\n" }),
      "ShellError",
      "yut exited with -1: npm failed",
    ],
    [new ProtocolMismatch("not JSON: x"), "ProtocolMismatch", "unexpected yut output: not JSON: x"],
    [new EnvelopeError("json", "not JSON: "), "EnvelopeError", "not JSON: "],
    [new InstallFailed(1), "InstallFailed", "install exited with 1"],
    [new InstallFailed(null), "InstallFailed", "install exited with null"],
    [new UninstallFailed(243), "UninstallFailed", "uninstall exited with 243"],
    [
      new InstallTimedOut("stalled", 600),
      "InstallTimedOut",
      "install was stopped (stalled) after 600 seconds",
    ],
  ])("%s is named %s with its message", (error, name, message) => {
    expect(error).toBeInstanceOf(Error);
    expect(error.name).toBe(name);
    expect(error.message).toBe(message);
  });

  it("gives an uninstall failure its defaults and keeps what it was given", () => {
    expect(new UninstallFailed(1)).toMatchObject({
      disconnected: false,
      command: null,
      output: [],
    });
    expect(
      new UninstallFailed(1, { disconnected: true, command: "npm rm -g x", output: ["EACCES"] }),
    ).toMatchObject({
      exitCode: 1,
      disconnected: true,
      command: "npm rm -g x",
      output: ["EACCES"],
    });
    expect(new YutError("C", "m")).toMatchObject({ code: "C", hint: undefined });
  });
});
