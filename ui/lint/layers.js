// The front end's layers as an ESLint rule. Lowest first: client, platform, messages, state,
// presentation, kit (with styles), dialogs, the view folders, main. A file imports only the layers its own
// allows; a view folder is every top-level folder of src/ not named here, so a new view needs no
// change of this file, and it may not import another view folder.
import path from "node:path";

/** For each named layer, the other layers its files may import. */
export const LAYERS = {
  client: [],
  platform: ["client"],
  messages: ["client", "platform"],
  state: ["client", "platform", "messages"],
  presentation: ["client", "platform", "messages", "state"],
  // The kit takes props: of the application it knows only the message tables for its own labels.
  kit: ["messages", "styles"],
  styles: [],
  // The dialogs more than one view shows before an operation; they read the application's state.
  dialogs: ["client", "platform", "messages", "state", "presentation", "kit", "styles"],
};

/** Where test scaffolding lives; it belongs to no layer. */
const OUTSIDE = new Set(["test"]);

/** The top-level folder of a file under src/, "main" for the entry files at src/ itself. */
export function layerOf(srcDir, file) {
  const relative = path.relative(srcDir, file);
  if (relative.startsWith("..") || path.isAbsolute(relative)) return null;
  const parts = relative.split(path.sep);
  // One part is an entry file at src/ itself ("main"), or a folder imported by its index ("../kit").
  return parts.length === 1 && path.extname(parts[0]) !== "" ? "main" : parts[0];
}

const isView = (layer) => !(layer in LAYERS) && layer !== "main" && !OUTSIDE.has(layer);

/** Null when `from` may import `to`, else the reason it may not. */
export function refusal(from, to) {
  if (from === to || to === null || OUTSIDE.has(to) || OUTSIDE.has(from)) return null;
  if (from === "main") return null;
  if (isView(from)) {
    if (isView(to)) return `view folder ${from}/ may not import another view folder (${to}/)`;
    if (to === "main") return `view folder ${from}/ may not import main/`;
    return null;
  }
  const allowed = LAYERS[from];
  if (allowed.includes(to)) return null;
  const what = isView(to) ? "a view folder" : `${to}/`;
  return `${from}/ may not import ${what}: it may import only ${allowed.map((l) => `${l}/`).join(", ") || "itself"}`;
}

export function layersRule(srcDir) {
  return {
    meta: {
      type: "problem",
      docs: { description: "a layer of the front end imports only the layers below it" },
      schema: [],
    },
    create(context) {
      const file = context.filename;
      const from = layerOf(srcDir, file);
      if (from === null) return {};
      function check(node, source) {
        if (!source || typeof source.value !== "string" || !source.value.startsWith(".")) return;
        const to = layerOf(srcDir, path.resolve(path.dirname(file), source.value));
        const reason = refusal(from, to);
        if (reason !== null) context.report({ node: source, message: reason });
      }
      return {
        ImportDeclaration: (node) => check(node, node.source),
        ExportNamedDeclaration: (node) => check(node, node.source),
        ExportAllDeclaration: (node) => check(node, node.source),
        ImportExpression: (node) =>
          check(node, node.source.type === "Literal" ? node.source : null),
      };
    },
  };
}
