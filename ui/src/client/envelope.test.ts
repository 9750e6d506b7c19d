import {
  checkCallOutput,
  parseEnvelope,
  parseProgressLine,
  parseRejection,
  parseRememberedOverview,
  parseReply,
  type CallOutput,
} from "./envelope";
import { EnvelopeError, ProtocolMismatch, ShellError, YutError } from "./errors";

const ok = (data: unknown) => JSON.stringify({ ok: true, protocol: 11, data });
const refusal = (error: unknown) => JSON.stringify({ ok: false, protocol: 11, error });

describe("parseEnvelope", () => {
  it.each([
    ["{", "json", "not JSON: {"],
    ["", "json", "not JSON: "],
    [`  ${"x".repeat(300)}  `, "json", `not JSON: ${"x".repeat(200)}`],
    ["[1,2]", "shape", "not an envelope: [1,2]"],
    ["null", "shape", "not an envelope: null"],
    ['{"ok":"yes","protocol":11}', "shape", 'not an envelope: {"ok":"yes","protocol":11}'],
    ['{"ok":true,"protocol":"11","data":1}', "version", "protocol 11, expected 11"],
    ['{"ok":true,"protocol":10,"data":1}', "version", "protocol 10, expected 11"],
    ['{"ok":true,"data":1}', "version", "protocol undefined, expected 11"],
    ['{"ok":true,"protocol":11}', "shape", "envelope without data"],
    ['{"ok":false,"protocol":11}', "shape", 'malformed error: {"ok":false,"protocol":11}'],
    [
      '{"ok":false,"protocol":11,"error":{"code":7,"message":"m"}}',
      "shape",
      'malformed error: {"ok":false,"protocol":11,"error":{"code":7,"message":"m"}}',
    ],
  ])("refuses %j as %s", (line, reason, message) => {
    let caught: unknown;
    try {
      parseEnvelope(line);
    } catch (error) {
      caught = error;
    }
    expect(caught).toBeInstanceOf(EnvelopeError);
    expect(caught).toMatchObject({ name: "EnvelopeError", reason, message });
  });

  it("keeps only the fields of the protocol", () => {
    expect(parseEnvelope('{"ok":true,"protocol":11,"data":null,"extra":1}')).toEqual({
      protocol: 11,
      ok: true,
      data: null,
    });
    expect(parseEnvelope(refusal({ code: "C", message: "m", hint: 3, more: true }))).toEqual({
      protocol: 11,
      ok: false,
      error: { code: "C", message: "m" },
    });
    expect(parseEnvelope(refusal({ code: "C", message: "m", hint: "h" }))).toEqual({
      protocol: 11,
      ok: false,
      error: { code: "C", message: "m", hint: "h" },
    });
  });
});

describe("checkCallOutput", () => {
  it.each([null, "text", [], { code: "0", stdout: "", stderr: "" }, { code: 0, stdout: "" }])(
    "refuses %j",
    (value) => {
      expect(() => checkCallOutput(value)).toThrow(
        new ProtocolMismatch("shell returned something that is not a process outcome"),
      );
    },
  );

  it("takes over only the three fields", () => {
    expect(checkCallOutput({ code: null, stdout: "a", stderr: "b", id: 1 })).toEqual({
      code: null,
      stdout: "a",
      stderr: "b",
    });
  });
});

describe("parseReply", () => {
  const output = (stdout: string, code: number | null = 0, stderr = " boom \n"): CallOutput => ({
    code,
    stdout,
    stderr,
  });
  const failure = (run: () => unknown) => {
    try {
      run();
    } catch (error) {
      return error;
    }
    throw new Error("expected a failure");
  };

  it("reads the last line after trailing blank lines, ignoring earlier text", () => {
    expect(parseReply(output(`starting\n${ok(1)}\n${ok({ a: 2 })}\n\n  \r\n`))).toEqual({ a: 2 });
    expect(parseReply(output(`${ok([1])}\r\n`))).toEqual([1]);
  });

  it("gives data whatever the exit code, and refuses error envelopes whatever the exit code", () => {
    expect(parseReply(output(ok("x"), 1))).toBe("x");
    const error = failure(() =>
      parseReply(output(refusal({ code: "YUT_X", message: "no", hint: "h" }), 0)),
    );
    expect(error).toBeInstanceOf(YutError);
    expect(error).toMatchObject({ name: "YutError", code: "YUT_X", message: "no", hint: "h" });
  });

  it.each([
    ["", 2, { kind: "exit", code: 2, stderr: " boom \n" }, "yut exited with 2: boom"],
    ["  \n", null, { kind: "exit", code: null, stderr: " boom \n" }, "yut exited with null: boom"],
    ["garbage", 1, { kind: "exit", code: 1, stderr: " boom \n" }, "yut exited with 1: boom"],
    [
      '{"ok":true,"protocol":11}',
      3,
      { kind: "exit", code: 3, stderr: " boom \n" },
      "yut exited with 3: boom",
    ],
  ])("turns %j with exit code %s into a shell error", (stdout, code, failureValue, message) => {
    const error = failure(() => parseReply(output(stdout, code)));
    expect(error).toBeInstanceOf(ShellError);
    expect(error).toMatchObject({ name: "ShellError", failure: failureValue, message });
  });

  it.each([
    ["", "not JSON: "],
    ["garbage", "not JSON: garbage"],
    ['{"ok":true,"protocol":11}', "envelope without data"],
    ['{"ok":true,"protocol":12,"data":1}', "protocol 12, expected 11"],
  ])("turns %j with exit code 0 into a protocol mismatch", (stdout, detail) => {
    const error = failure(() => parseReply(output(stdout, 0)));
    expect(error).toBeInstanceOf(ProtocolMismatch);
    expect(error).toMatchObject({ detail, message: `unexpected yut output: ${detail}` });
  });
});

describe("parseRejection", () => {
  it.each([
    ['{"kind":"unavailable","detail":"gone"}', { kind: "unavailable", detail: "gone" }],
    ['{"kind":"rejected","detail":"no command","x":1}', { kind: "rejected", detail: "no command" }],
    ['{"kind":"spawn","detail":"ENOENT"}', { kind: "spawn", detail: "ENOENT" }],
    ['{"kind":"timeout","seconds":60}', { kind: "timeout", seconds: 60 }],
    ['{"kind":"stalled","seconds":600}', { kind: "stalled", seconds: 600 }],
    ['{"kind":"timeout"}', { kind: "unknown", detail: '{"kind":"timeout"}' }],
    ['{"kind":"spawn","seconds":1}', { kind: "unknown", detail: '{"kind":"spawn","seconds":1}' }],
    ['{"kind":"exit","code":1}', { kind: "unknown", detail: '{"kind":"exit","code":1}' }],
    ["missing field `args`", { kind: "unknown", detail: "missing field `args`" }],
    ["[1]", { kind: "unknown", detail: "[1]" }],
    [42, { kind: "unknown", detail: "42" }],
    [
      { kind: "timeout", seconds: 1 },
      { kind: "unknown", detail: '{"kind":"timeout","seconds":1}' },
    ],
    [new Error("bridge down"), { kind: "unknown", detail: "bridge down" }],
    [undefined, { kind: "unknown", detail: "undefined" }],
  ])("reads %j", (rejection, expected) => {
    expect(parseRejection(rejection)).toEqual(expected);
  });
});

describe("parseProgressLine", () => {
  it("gives the data of data envelopes and skips the rest, warning only for non-envelopes", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    expect(parseProgressLine(ok({ type: "alive" }))).toEqual({ type: "alive" });
    expect(parseProgressLine(refusal({ code: "C", message: "m" }))).toBeUndefined();
    expect(warn).not.toHaveBeenCalled();
    expect(parseProgressLine("npm WARN deprecated")).toBeUndefined();
    expect(warn).toHaveBeenCalledWith(
      "api: skipping a progress line that is not an envelope",
      "not JSON: npm WARN deprecated",
    );
    warn.mockRestore();
  });
});

describe("parseRememberedOverview", () => {
  it.each([
    null,
    undefined,
    5,
    "",
    "\n\n",
    "not json",
    refusal({ code: "C", message: "m" }),
    ok(1).slice(1),
  ])("gives nothing for %j", (text) => {
    expect(parseRememberedOverview(text)).toBeUndefined();
  });

  it("reads the last line of an earlier overview run", () => {
    expect(parseRememberedOverview(`log line\n${ok({ agents: [] })}\n\n`)).toEqual({ agents: [] });
  });
});
