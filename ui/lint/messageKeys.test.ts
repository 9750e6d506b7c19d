import { RuleTester } from "eslint";
import tseslint from "typescript-eslint";
import { messageKeysRule } from "./messageKeys.js";

describe("the message keys rule", () => {
  const tester = new RuleTester({ languageOptions: { parser: tseslint.parser } });
  tester.run("message-keys", messageKeysRule, {
    valid: [
      'messageKey("main.empty.title");',
      "messageKey(`${prefix}.${index + 1}.title`);",
      "messages.messageKey(`main.dialog.${point}.body`);",
      "reportedKey(`main.sessions.blocked.${next.reason}`);",
      "lookupMessage(appliesKey(field.applies));",
    ],
    invalid: [
      // The forms in which reported values reach a key: a record's field, a key builder, a name
      // that may hold anything, a value joined on.
      { code: "messageKey(`main.sessions.blocked.${next.reason}`);", errors: 1 },
      { code: "messageKey(appliesKey(field.applies));", errors: 1 },
      { code: "messageKey(itemStateKey(item.state));", errors: 1 },
      { code: "messageKey(key);", errors: 1 },
      { code: 'messageKey("config.item.state." + item.state);', errors: 1 },
      { code: "messages.messageKey(`x.${a.b}`);", errors: 1 },
      { code: "messageKey(`x.${n + a.b}`);", errors: 1 },
      { code: "messageKey();", errors: 1 },
    ],
  });
});
