import path from "node:path";
import { RuleTester } from "eslint";
import tseslint from "typescript-eslint";
import { layersRule, refusal } from "./layers.js";

const src = "/repo/ui/src";
const at = (file: string) => path.join(src, file);

describe("the layers rule", () => {
  it.each<[string, string, boolean]>([
    ["platform", "client", true],
    ["client", "platform", false],
    ["platform", "messages", false],
    ["messages", "platform", true],
    ["presentation", "state", true],
    ["state", "presentation", false],
    ["kit", "messages", true],
    ["kit", "state", false],
    ["kit", "presentation", false],
    ["kit", "platform", false],
    ["kit", "agent", false],
    ["agent", "kit", true],
    ["agent", "client", true],
    ["agent", "main", false],
    ["agent", "settings", false],
    ["usage", "popover", false],
    ["main", "agent", true],
    ["main", "styles", true],
    ["state", "test", true],
    ["agent", "dialogs", true],
    ["doctor", "dialogs", true],
    ["dialogs", "presentation", true],
    ["dialogs", "kit", true],
    ["dialogs", "agent", false],
    ["dialogs", "main", false],
    ["kit", "dialogs", false],
    ["presentation", "dialogs", false],
  ])("%s/ importing %s/ allowed: %s", (from, to, allowed) => {
    expect(refusal(from, to) === null).toBe(allowed);
  });

  const tester = new RuleTester({ languageOptions: { parser: tseslint.parser } });
  tester.run("layers", layersRule(src), {
    valid: [
      { filename: at("agent/Page.tsx"), code: 'import { Button } from "../kit/Button";' },
      { filename: at("agent/Page.tsx"), code: 'import { rows } from "./rows";' },
      { filename: at("agent/Page.tsx"), code: 'import { Button } from "../kit";' },
      { filename: at("main.tsx"), code: 'import "./styles/index.css";' },
      { filename: at("client/names.ts"), code: 'import table from "../../../names.json";' },
      { filename: at("kit/Menu.tsx"), code: 'import { useState } from "react";' },
    ],
    invalid: [
      { filename: at("kit/Banner.tsx"), code: 'import { thing } from "../state";', errors: 1 },
      {
        filename: at("kit/Banner.tsx"),
        code: 'import { failureText } from "../presentation/errors";',
        errors: 1,
      },
      {
        filename: at("client/runner.ts"),
        code: 'export { names } from "../platform/names";',
        errors: 1,
      },
      { filename: at("doctor/View.tsx"), code: 'const m = import("../models/View");', errors: 1 },
      {
        filename: at("doctor/deep/View.tsx"),
        code: 'export * from "../../main/start";',
        errors: 1,
      },
    ],
  });
});
