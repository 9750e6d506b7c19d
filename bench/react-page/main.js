// The least page our front end's framework can show: React renders a list of eleven rows, as
// many as the agent list the start-up row waits for, with no styles, fonts or data.
import { createElement } from "react";
import { createRoot } from "react-dom/client";

const rows = Array.from({ length: 11 }, (_, i) =>
  createElement("li", { key: i }, `Agent ${i + 1}`),
);
createRoot(document.getElementById("root")).render(
  createElement("ul", { className: "rail__agents" }, rows),
);
