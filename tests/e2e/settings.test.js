// End-to-end: the settings pages of the real application over the companion-program double.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { artifacts, invoke, launch, press, waitFor, waitText } from "./app.js";

const KEY = "sk-e2e-route-key-0001";

// The input of the open dialog labelled `label` (a label element or an accessible name).
async function field(page, label) {
  await waitFor(`the field "${label}"`, () =>
    page.evaluate((label) => {
      const dialog = document.querySelector('[role="dialog"]');
      return [...(dialog?.querySelectorAll("label, input") ?? [])].some(
        (element) =>
          element.textContent.trim() === label || element.getAttribute("aria-label") === label,
      );
    }, label),
  );
  const handle = await page.evaluateHandle((label) => {
    const dialog = document.querySelector('[role="dialog"]');
    const byLabel = [...dialog.querySelectorAll("label")].find(
      (element) => element.textContent.trim() === label,
    );
    if (byLabel !== undefined) {
      return byLabel.htmlFor
        ? document.getElementById(byLabel.htmlFor)
        : byLabel.querySelector("input");
    }
    return dialog.querySelector(`input[aria-label="${label}"]`);
  }, label);
  return handle.asElement();
}

const type = async (page, label, text) => (await field(page, label)).type(text);
const tick = async (page, label) => (await field(page, label)).click();

async function openSettings(page, section) {
  await press(page, "Settings");
  await waitText(page, "Appearance");
  if (section !== undefined) await press(page, section);
}

describe("the settings pages", () => {
  let app;
  let main;
  before(async () => {
    app = await launch();
    main = app.pages.main;
    mkdirSync(artifacts, { recursive: true });
    await waitText(main, "Installed");
  });
  after(async () => {
    await app?.close();
  });

  test("the theme follows in both windows and the language reloads the page", async () => {
    await openSettings(main);
    await main.select('select[aria-label="Theme"]', "dark");
    for (const page of [main, app.pages.popover]) {
      await waitFor("the dark theme", () =>
        page.evaluate(() => document.documentElement.dataset.theme === "dark"),
      );
    }
    await main.screenshot({ path: join(artifacts, "settings-general-dark.png") });

    await main.select('select[aria-label="Language"]', "zh");
    await waitFor("the page in Chinese", () =>
      main.evaluate(() => document.documentElement.lang === "zh"),
    );
    await waitText(main, "已安装");
    await press(main, "设置");
    await waitText(main, "外观");
    await main.select('select[aria-label="语言"]', "en");
    await waitFor("the page in English", () =>
      main.evaluate(() => document.documentElement.lang === "en"),
    );
    await waitText(main, "Installed");
  });

  test("custom routes are added with fetched or typed models and removed", async () => {
    await openSettings(main, "Routes");
    await waitText(main, "Built-in route, used by default once you sign in");

    await press(main, "Add a route");
    await type(main, "Name", "Relay One");
    await type(main, "API key", KEY);
    await type(main, "API endpoint", "https://relay.example");
    await tick(main, "Anthropic (Claude Code, Claude Desktop)");
    await press(main, "Fetch models", { inDialog: true });
    await waitText(main, "Found 4 models");
    await tick(main, "glm-4.6");
    await tick(main, "deepseek-chat");
    await main.screenshot({ path: join(artifacts, "settings-route-form.png") });
    await press(main, "Add route", { inDialog: true });
    await waitFor("the form to close", () =>
      main.evaluate(() => document.querySelector('[role="dialog"]') === null),
    );
    await waitText(main, "Relay One");
    const stored = JSON.parse(readFileSync(join(app.home, "routes.json"), "utf8"));
    const added = (stored.routes ?? stored).find((route) => route.name === "Relay One");
    assert.deepEqual(added.models, ["glm-4.6", "deepseek-chat"]);
    assert.equal(
      await main.evaluate((key) => document.documentElement.outerHTML.includes(key), KEY),
      false,
    );

    await press(main, "Remove the route Relay One");
    await press(main, "Remove route", { inDialog: true });
    await waitText(main, "Relay One", false);

    await press(main, "Add a route");
    await type(main, "Name", "Chat Relay");
    await type(main, "API key", KEY);
    await type(main, "API endpoint", "http://127.0.0.1:9");
    await tick(main, "OpenAI compatible (OpenCode, Kilo and others)");
    await waitText(
      main,
      "A route that uses OpenAI compatible or Responses needs at least one model.",
    );
    await press(main, "Add model", { inDialog: true });
    await type(main, "Name of model 1", "qwen3-coder-30b");
    await press(main, "Add route", { inDialog: true });
    await waitText(main, "OpenAI compatible (OpenCode, Kilo and others) · http://127.0.0.1:9");

    await press(main, "Add a route");
    await type(main, "Name", "Swapped");
    await type(main, "API key", "https://relay.example");
    await type(main, "API endpoint", KEY);
    await waitText(main, "The API key and the API endpoint may be swapped");
    await press(main, "Cancel", { inDialog: true });

    // The key travels on standard input only: never in the log, whose runs record their arguments.
    assert.equal(existsSync(app.logPath) && readFileSync(app.logPath, "utf8").includes(KEY), false);
  });

  test("a clean-up stopped by a failed disconnect is retried to the end", async () => {
    // Two agents stay connected; the second one's disconnect fails once.
    for (const agent of ["kilo", "opencode"]) {
      const reply = await invoke(main, "yut", { args: ["desktop", "disconnect", agent] });
      assert.equal(reply.ok, true, JSON.stringify(reply.value));
    }
    writeFileSync(
      join(app.home, "sim/faults.json"),
      JSON.stringify([
        {
          kind: "error",
          code: "YUT_BUSY",
          message: "Codex is busy",
          command: "desktop disconnect codex",
          times: 1,
        },
      ]),
    );
    await main.reload();
    await waitText(main, "Installed");
    await openSettings(main, "Account");
    await press(main, "Disconnect and clean up");
    await waitText(main, "Restore these 2 apps to their configs from before connecting:");
    await press(main, "Disconnect and clean up", { inDialog: true });
    await waitText(main, "Some steps did not finish");
    const statuses = () =>
      main.evaluate(() =>
        [...document.querySelectorAll(".signout__step")].map((step) => step.className),
      );
    assert.deepEqual(
      (await statuses()).map((name) => name.replace("signout__step signout__step--", "")),
      ["done", "failed", "pending"],
    );
    await main.screenshot({ path: join(artifacts, "settings-cleanup-failed.png") });

    await press(main, "Retry", { inDialog: true });
    await waitText(main, "Cleanup complete");
    const reply = await invoke(main, "yut", { args: ["desktop", "overview"] });
    const overview = JSON.parse(reply.value.stdout.trim().split("\n").pop()).data;
    assert.equal(overview.account, null);
    for (const id of ["claude-code", "codex"]) {
      assert.equal(overview.agents.find((agent) => agent.id === id).connection, "available");
    }
    await press(main, "Close", { inDialog: true });
    await waitText(main, "Not signed in");
    await press(main, "Back");
  });

  test("the About row's check ends in its failed state", async () => {
    await openSettings(main, "About");
    await press(main, "Check for updates");
    await waitText(main, "Could not check for updates.");
    await main.screenshot({ path: join(artifacts, "settings-about-failed.png") });
    await press(main, "Back");
    await waitText(main, "Installed");
  });
});

describe("the settings while the companion program fails its overview", () => {
  let app;
  let main;
  before(async () => {
    app = await launch({
      env: { YUT_SIM_FAULT: "error:YUT_BROKEN", YUT_SIM_FAULT_COMMAND: "desktop overview" },
    });
    main = app.pages.main;
    mkdirSync(artifacts, { recursive: true });
  });
  after(async () => {
    await app?.close();
  });

  const failedScreen = () =>
    waitFor("the failed screen", () =>
      main.evaluate(() => document.querySelector(".screen [role=alert]") !== null),
    );

  test("Settings from the popover reaches the language and the update check", async () => {
    await failedScreen();
    await press(app.pages.popover, "Settings");
    await waitText(main, "Appearance");
    await main.screenshot({ path: join(artifacts, "settings-without-overview.png") });

    await press(main, "About");
    await waitFor("the command line's version unknown", () =>
      main.evaluate(() =>
        [...document.querySelectorAll(".settings__value")].some((cell) => cell.textContent === "—"),
      ),
    );
    await press(main, "Check for updates");
    await waitText(main, "Could not check for updates.");

    await press(main, "Account");
    await waitFor("the overview's failure in Account", () =>
      main.evaluate(() => document.querySelector(".settings [role=alert]") !== null),
    );

    await press(main, "General");
    await main.select('select[aria-label="Language"]', "zh");
    await waitFor("the page in Chinese", () =>
      main.evaluate(() => document.documentElement.lang === "zh"),
    );
    // The reloaded page starts with the settings closed, on the failed screen, and they open again.
    await failedScreen();
    await press(app.pages.popover, "Settings");
    await waitText(main, "外观");
    await press(main, "返回");
    await failedScreen();
  });
});
