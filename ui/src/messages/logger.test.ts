import { createBridge } from "../platform/bridge";
import { createFakeIpc } from "../platform/fakeIpc";
import { API_KEY_PREFIX } from "./api-key";
import { logError, redact, setLogSink, toLoggedValue } from "./logger";

const key = (tail: string) => `${API_KEY_PREFIX}${tail}`;

describe("redact", () => {
  it.each<[string, string]>([
    [`key ${key("abcdefg")} end`, `key ${key("abcdefg")} end`],
    [`key ${key("abcdefgh")} end`, "key <redacted> end"],
    [`${key("abcd_efgh-")}, then`, "<redacted>, then"],
    [`x${key("abcdefghij")}`, `x${key("abcdefghij")}`],
    [`(${key("A1b2C3d4E5")})`, "(<redacted>)"],
    [`a=${key("12345678")}&b=${key("87654321")}`, "a=<redacted>&b=<redacted>"],
    [`${API_KEY_PREFIX.toUpperCase()}abcdefghij`, `${API_KEY_PREFIX.toUpperCase()}abcdefghij`],
    ["no secrets here", "no secrets here"],
  ])("%s", (text, expected) => {
    expect(redact(text)).toBe(expected);
  });
});

class YutError extends Error {
  constructor(
    readonly code: string,
    message: string,
  ) {
    super(message);
    this.name = "YutError";
  }
}
class Unnamed extends Error {}

describe("toLoggedValue", () => {
  const cyclic: Record<string, unknown> = { a: 1 };
  cyclic.self = cyclic;

  it.each<[string, unknown, unknown]>([
    ["a text, redacted", `bad ${key("abcdefghij")}`, "bad <redacted>"],
    [
      "an error with a text code",
      new YutError("YUT_X", `no ${key("abcdefghij")}`),
      { name: "YutError", message: "no <redacted>", code: "YUT_X" },
    ],
    [
      "a usage error, without its message",
      new YutError("YUT_USAGE", `--key=${key("abcdefghij")}`),
      { name: "YutError", message: "", code: "YUT_USAGE" },
    ],
    ["an error named by its class", new Unnamed("boom"), { name: "Unnamed", message: "boom" }],
    [
      "an error whose code is not a text",
      Object.assign(new Error("x"), { code: 7 }),
      { name: "Error", message: "x" },
    ],
    ["an object, as JSON", { key: key("abcdefghij"), n: 1 }, '{"key":"<redacted>","n":1}'],
    ["an object that is not JSON", cyclic, "[object Object]"],
    ["a number", 42, "42"],
    ["a flag", false, "false"],
    ["null", null, "null"],
    ["nothing", undefined, "undefined"],
  ])("%s", (_, detail, expected) => {
    expect(toLoggedValue(detail)).toEqual(expected);
  });
});

describe("logError", () => {
  afterEach(() => setLogSink(null));

  it("writes the unmasked record to the console and sends the masked one to the sink", () => {
    const console = vi.spyOn(globalThis.console, "error").mockImplementation(() => undefined);
    const sink = vi.fn();
    setLogSink(sink);
    const error = new YutError("YUT_KEY_INVALID", `rejected ${key("abcdefghij")}`);
    logError("login: key sign-in failed", error, 3);
    expect(console).toHaveBeenCalledWith("login: key sign-in failed", error, 3);
    expect(sink).toHaveBeenCalledWith("login: key sign-in failed", [
      { name: "YutError", message: "rejected <redacted>", code: "YUT_KEY_INVALID" },
      "3",
    ]);
    console.mockRestore();
  });

  it("sends nothing before a sink is set, and never fails its caller", async () => {
    const console = vi.spyOn(globalThis.console, "error").mockImplementation(() => undefined);
    expect(() => logError("before")).not.toThrow();
    expect(console).toHaveBeenCalledOnce();

    setLogSink(() => {
      throw new Error("sink down");
    });
    expect(() => logError("thrown")).not.toThrow();

    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    setLogSink(() => Promise.reject(new Error("shell gone")));
    logError("rejected");
    await new Promise((resolve) => setTimeout(resolve, 0));
    process.off("unhandledRejection", unhandled);
    expect(unhandled).not.toHaveBeenCalled();
    console.mockRestore();
  });

  it("reaches the shell as log_event through the bridge's log operation", async () => {
    const console = vi.spyOn(globalThis.console, "error").mockImplementation(() => undefined);
    const ipc = createFakeIpc("popover");
    ipc.handle("log_event", () => null);
    setLogSink(createBridge({ ipc, userAgent: "Windows" }).log);
    logError("popover: open failed", `key ${key("abcdefghij")}`);
    await Promise.resolve();
    expect(ipc.calls).toEqual([
      {
        command: "log_event",
        args: { what: "popover: open failed", detail: ["key <redacted>"] },
      },
    ]);
    console.mockRestore();
  });
});
