// The shipped faces a window's first screen draws with, loaded before that screen renders. While a
// face of a family in use is still unloaded, even one whose characters the screen never shows (the
// family's latin-ext part), the engine asks the system for a stand-in font at every size and
// weight, one synchronous look-up each, and lays the screen out again once the face arrives.

/** How long the first screen waits for its faces at most: a face that never loads never blocks. */
export const FACES_WAIT_MS = 500;

export interface FaceDescription {
  family: string;
  weight: string;
}

const unquoted = (family: string) => family.replace(/^["']|["']$/g, "");

/**
 * Whether a window's first screen draws with a face: every face of the text family, and in the
 * main window the medium code face of the rail's counts.
 */
export function drawsFirstWith(face: FaceDescription, popover: boolean): boolean {
  const family = unquoted(face.family);
  if (family === "Plus Jakarta Sans") return true;
  return !popover && family === "IBM Plex Mono" && face.weight === "500";
}

/**
 * Settles once the first screen's faces have loaded or failed, or after `FACES_WAIT_MS`; at once
 * where the document has no font set.
 */
export function firstScreenFaces(
  doc: Document,
  popover: boolean,
  wait: (ms: number) => Promise<void> = (ms) => new Promise((done) => setTimeout(done, ms)),
): Promise<void> | undefined {
  const fonts = doc.fonts as FontFaceSet | undefined;
  if (fonts === undefined) return undefined;
  const faces = [...fonts].filter((face) => drawsFirstWith(face, popover));
  if (faces.length === 0) return undefined;
  return Promise.race([
    Promise.allSettled(faces.map((face) => face.load())).then(() => undefined),
    wait(FACES_WAIT_MS),
  ]);
}
