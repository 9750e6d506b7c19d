// The envelope reader over random and hostile lines: whatever a line holds, the reader answers
// with data or with one of its own error types, and the progress reader never throws.
import fc from "fast-check";
import { parseEnvelope, parseProgressLine, parseRememberedOverview, parseReply } from "./envelope";
import { EnvelopeError, ProtocolMismatch, ShellError, YutError } from "./errors";

// A value nested `depth` levels deep, written straight as text: cheap at any depth.
const nested = (depth: number, open: string, close: string, inner = "1") =>
  open.repeat(depth) + inner + close.repeat(depth);

// Shallow values, and values deeper than any JavaScript engine's recursion reaches.
const depth = fc.oneof(fc.integer({ min: 1, max: 50 }), fc.integer({ min: 5000, max: 20000 }));
const deepValue = fc
  .tuple(depth, fc.constantFrom(["[", "]"], ['{"a":', "}"]))
  .map(([depth, [open, close]]) => nested(depth, open, close));

// Envelope-like lines: every member of the protocol may be missing, of any JSON value, or deep.
const member = fc.oneof(fc.json(), deepValue);
const envelopeLike = fc
  .record(
    { ok: fc.oneof(fc.boolean(), member), protocol: fc.oneof(fc.constant("11"), member) },
    { requiredKeys: [] },
  )
  .chain((head) =>
    fc.record({ head: fc.constant(head), data: member, error: member }, { requiredKeys: ["head"] }),
  )
  .map(({ head, data, error }) => {
    const parts = Object.entries({ ...head, data, error })
      .filter(([, text]) => text !== undefined)
      .map(([key, text]) => `${JSON.stringify(key)}:${text}`);
    return `{${parts.join(",")}}`;
  });

// A well-formed envelope but for one deep member.
const deepMember = fc
  .tuple(fc.boolean(), fc.constantFrom("protocol", "data", "error"), deepValue)
  .map(([ok, key, value]) => {
    const members: Record<string, string> = { ok: String(ok), protocol: "11", data: "1" };
    members.error = '{"code":"C","message":"m"}';
    members[key] = value;
    return `{${Object.entries(members)
      .map(([name, text]) => `"${name}":${text}`)
      .join(",")}}`;
  });

const line = fc.oneof(
  fc.string(),
  fc.string({ unit: "binary" }),
  fc.json(),
  deepValue,
  envelopeLike,
  envelopeLike.map((text) => text.slice(0, Math.floor(text.length / 2))),
  deepMember,
);

const thrownBy = (run: () => unknown): unknown => {
  try {
    run();
  } catch (error) {
    return error;
  }
  return undefined;
};

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

describe("the envelope reader under random and malformed lines", () => {
  it("answers a protocol nested 6,000 deep as a version mismatch", () => {
    const text = `{"ok":true,"protocol":${nested(6000, "[", "]")},"data":1}`;
    const error = thrownBy(() => parseEnvelope(text));
    expect(error).toBeInstanceOf(EnvelopeError);
    expect(error).toMatchObject({ reason: "version" });
    expect(parseProgressLine(text)).toBeUndefined();
    expect(thrownBy(() => parseReply({ code: 0, stdout: text, stderr: "" }))).toBeInstanceOf(
      ProtocolMismatch,
    );
  });

  it("gives an envelope or throws only EnvelopeError", () => {
    fc.assert(
      fc.property(line, (text) => {
        const error = thrownBy(() => parseEnvelope(text));
        expect(error === undefined || error instanceof EnvelopeError).toBe(true);
      }),
    );
  });

  it("never throws from the progress and remembered-overview readers", () => {
    fc.assert(
      fc.property(line, (text) => {
        expect(thrownBy(() => parseProgressLine(text))).toBeUndefined();
        expect(thrownBy(() => parseRememberedOverview(text))).toBeUndefined();
      }),
    );
  });

  it("turns any reply into data or one of the call's error types", () => {
    const code = fc.oneof(fc.constant(null), fc.integer({ min: -1, max: 255 }));
    fc.assert(
      fc.property(code, fc.string(), line, (exit, earlier, text) => {
        const error = thrownBy(() =>
          parseReply({ code: exit, stdout: `${earlier}\n${text}\n`, stderr: "e" }),
        );
        const typed = [ShellError, ProtocolMismatch, YutError].some(
          (type) => error instanceof type,
        );
        expect(error === undefined || typed).toBe(true);
      }),
    );
  });

  it("gives back the data of any data envelope", () => {
    fc.assert(
      fc.property(fc.json(), (data) => {
        const envelope = parseEnvelope(`{"ok":true,"protocol":11,"data":${data}}`);
        expect(envelope).toEqual({ protocol: 11, ok: true, data: JSON.parse(data) });
      }),
    );
  });
});
