import { drawsFirstWith, FACES_WAIT_MS, firstScreenFaces } from "./fonts";

interface FakeFace {
  family: string;
  weight: string;
  load: () => Promise<unknown>;
  loads: number;
}

/** A face whose load the test settles: "ok", "fail", or never ("hang"). */
function face(family: string, weight: string, outcome: "ok" | "fail" | "hang" = "ok"): FakeFace {
  const made: FakeFace = {
    family,
    weight,
    loads: 0,
    load: () => {
      made.loads++;
      if (outcome === "ok") return Promise.resolve(made);
      if (outcome === "fail") return Promise.reject(new Error("network"));
      return new Promise(() => undefined);
    },
  };
  return made;
}

const documentWith = (faces: FakeFace[] | undefined) =>
  ({ fonts: faces === undefined ? undefined : new Set(faces) }) as unknown as Document;

describe("the first screen's faces", () => {
  it.each([
    ['"Plus Jakarta Sans"', "400 800", false, true],
    ["Plus Jakarta Sans", "400 800", true, true],
    ['"IBM Plex Mono"', "500", false, true],
    ['"IBM Plex Mono"', "500", true, false],
    ['"IBM Plex Mono"', "400", false, false],
    ['"IBM Plex Mono"', "700", false, false],
    ['"Noto Sans"', "400", false, false],
  ])("%s %s in the popover %s: drawn first %s", (family, weight, popover, drawn) => {
    expect(drawsFirstWith({ family, weight }, popover)).toBe(drawn);
  });

  it("loads every face the window draws first with, the latin-ext part too, and only those", async () => {
    const faces = [
      face('"Plus Jakarta Sans"', "400 800"),
      face('"Plus Jakarta Sans"', "400 800"),
      face('"IBM Plex Mono"', "400"),
      face('"IBM Plex Mono"', "500", "fail"),
    ];
    await firstScreenFaces(documentWith(faces), false);
    expect(faces.map((f) => f.loads)).toEqual([1, 1, 0, 1]);
  });

  it("waits at most its limit for a face that never loads", async () => {
    const waits: number[] = [];
    let elapse = () => undefined as void;
    const ready = firstScreenFaces(
      documentWith([face('"Plus Jakarta Sans"', "400 800", "hang")]),
      true,
      (ms) => {
        waits.push(ms);
        return new Promise((done) => (elapse = done));
      },
    );
    let settled = false;
    void ready?.then(() => (settled = true));
    await Promise.resolve();
    expect(settled).toBe(false);
    elapse();
    await ready;
    expect(waits).toEqual([FACES_WAIT_MS]);
  });

  it("does not wait where the document has no font set or no shipped face", () => {
    expect(firstScreenFaces(documentWith(undefined), false)).toBeUndefined();
    expect(firstScreenFaces(documentWith([face('"Noto Sans"', "400")]), false)).toBeUndefined();
  });
});
