// End-to-end: the agent page of the real application over the companion-program double, one
// person's afternoon from installing an agent to deleting its sessions. A screenshot is kept after
// each step.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { artifacts, launch, sleep, waitFor, xdotool } from "./app.js";

describe("the agent page", () => {
  let app;
  let main;
  const sim = (name) => join(app.home, "sim", name);
  const faults = (rules) => writeFileSync(sim("faults.json"), JSON.stringify(rules));
  const timeScale = (scale) =>
    writeFileSync(sim("settings.json"), JSON.stringify({ timeScale: scale }));

  /** Clicks the first enabled element matching the selector whose label or text holds `text`. */
  function click(selector, text, within = "body") {
    return waitFor(`${selector} "${text}"`, () =>
      main.evaluate(
        (selector, text, within) => {
          const scope = document.querySelector(within);
          const found = [...(scope?.querySelectorAll(selector) ?? [])].find((element) => {
            const label = `${element.getAttribute("aria-label") ?? ""} ${element.textContent}`;
            return label.includes(text) && !element.disabled;
          });
          found?.click();
          return found !== undefined;
        },
        selector,
        text,
        within,
      ),
    );
  }
  const see = (text, within = "body") =>
    waitFor(`"${text}" on the page`, () =>
      main.evaluate(
        (text, within) => document.querySelector(within)?.innerText.includes(text) ?? false,
        text,
        within,
      ),
    );
  const gone = (text, within = "body") =>
    waitFor(`"${text}" gone`, () =>
      main.evaluate(
        (text, within) => !(document.querySelector(within)?.innerText.includes(text) ?? false),
        text,
        within,
      ),
    );
  const toast = (text) => see(text, ".toasts");
  const dialog = (text) => see(text, "[role=dialog]");
  const confirm = (label) => click("[role=dialog] button", label);
  const shot = (name) => main.screenshot({ path: join(artifacts, `agent-${name}.png`) });
  const open = async (name) => {
    await click(".rail .nav-row", name);
    await see(name, "#detail-name");
  };
  /** What the double was asked to open, oldest first. */
  const opens = () => {
    try {
      return readFileSync(sim("opens.jsonl"), "utf8")
        .trim()
        .split("\n")
        .map((line) => JSON.parse(line));
    } catch {
      return [];
    }
  };
  const windows = () =>
    xdotool(app, "search", "--onlyvisible", "--name", "").split("\n").filter(Boolean);
  const dismissToasts = () =>
    main.evaluate(() => {
      for (const button of document.querySelectorAll(".toast .icon-button")) button.click();
    });

  before(async () => {
    mkdirSync(artifacts, { recursive: true });
    // The double's waits follow its settings file: none, except where a test slows them down.
    app = await launch({ env: { YUT_SIM_TIME_SCALE: "" } });
    main = app.pages.main;
    await waitFor("the double's folder", async () => {
      try {
        timeScale(0);
        return true;
      } catch {
        return false;
      }
    });
    await main.setViewport({ width: 1040, height: 700 });
    await see("Claude Code");
  });
  after(async () => {
    await app?.close();
  });

  test("an npm install without Node.js asks for Node.js, then installs after it is dismissed", async () => {
    await open("Qwen Code");
    faults([{ kind: "error", code: "YUT_INSTALL_NO_NPM", command: "desktop install", times: 1 }]);
    await click(".missing button", "Install");
    await see("Node.js is required");
    await shot("node-needed");
    await click(".banner button", "Dismiss the error");
    await gone("Node.js is required");
    await click(".missing button", "Install");
    await toast("Qwen Code is installed");
    await see("Connect to YutAI", ".detail");
    await shot("installed");
  });

  test("connecting without a confirmation offers Undo; disconnecting comes from the more menu", async () => {
    await click(".banner button", "Connect to YutAI");
    await toast("Qwen Code is connected to YutAI");
    await click(".toast button", "Undo");
    await toast("Undone");
    await see("Not connected", "#detail-name + *");
    await click(".banner button", "Connect to YutAI");
    await toast("Qwen Code is connected to YutAI");
    await see("Connected", ".pane__header");
    await click(".pane__header button", "More actions");
    // Another program deletes Kilo Code's file meanwhile; the refresh after this run finds it.
    rmSync(sim("agents/kilo/kilo.json"));
    await click("[role=menuitem]", "Disconnect");
    await toast("Qwen Code is disconnected");
    await shot("disconnected");
    await dismissToasts();
  });

  test("an agent that asks first shows the intent dialog with its changes, without Undo", async () => {
    await open("Claude Desktop");
    await click(".banner button", "Connect to YutAI");
    await dialog("Changes");
    await dialog("Writes");
    await shot("intent-dialog");
    await confirm("Connect");
    await toast("Claude Desktop is connected to YutAI");
    const undo = await main.evaluate(() =>
      document.querySelector(".toasts")?.innerText.includes("Undo"),
    );
    assert.equal(undo, false);
    await click(".pane__header button", "More actions");
    await click("[role=menuitem]", "Disconnect");
    await waitFor("the disconnect dialog", () => main.$("[role=dialog]"));
    const preview = await main.evaluate(
      () => document.querySelector("[role=dialog] .changes") !== null,
    );
    assert.equal(preview, false, "a disconnect shows no changes preview");
    await click("[role=dialog] .button--primary", "");
    await toast("Claude Desktop is disconnected");
    await dismissToasts();
  });

  test("a broken configuration file is repaired", async () => {
    await open("Kilo Code");
    await see("The connection settings have an issue");
    await shot("broken");
    await click(".banner button", "Repair config");
    await toast("The Kilo Code connection is repaired");
    await gone("The connection settings have an issue");
    await dismissToasts();
  });

  test("an installer download shows its line advancing to done", async () => {
    timeScale(1.5);
    await open("WorkBuddy");
    await click(".missing button", "Download and install");
    await see("MB", ".install");
    const first = await main.evaluate(() => document.querySelector(".install__hint")?.textContent);
    await shot("downloading");
    await waitFor("the download line to advance", () =>
      main.evaluate((first) => {
        const now = document.querySelector(".install__hint")?.textContent;
        return now !== undefined && now !== first;
      }, first),
    );
    await toast("The WorkBuddy installer is ready");
    await shot("downloaded");
    timeScale(0);
    await dismissToasts();
  });

  test("an install that broke off halfway resumes from the bytes received", async () => {
    await open("Codex");
    faults([{ kind: "interrupt", command: "desktop install", times: 1 }]);
    await click(".list-row button", "Download and install");
    await toast("Codex is ready; drag it into Applications");
    const resumed = app
      .log()
      .some(
        (record) =>
          record.who === "ui" &&
          record.what.startsWith("main: install codex interrupted, resuming"),
      );
    assert.ok(resumed, "the interruption was logged and the install resumed");
    await shot("resumed");
    await dismissToasts();
  });

  test("uninstalling from the more menu goes through its dialog", async () => {
    await open("Qwen Code");
    await click(".pane__header button", "More actions");
    await click("[role=menuitem]", "Uninstall");
    await dialog("Removed with npm");
    await shot("uninstall-dialog");
    await confirm("Uninstall");
    await toast("Qwen Code was uninstalled");
    await see("was not found on this computer", ".detail");
    await dismissToasts();
  });

  test("picking a model changes the default model", async () => {
    await open("Claude Code");
    await click(".routes button", "Change the default model");
    await dialog("Change the default model for Claude Code");
    await waitFor("the model list", () => main.$(".model-picker__row"));
    await main.type("#model-picker-search", "opus");
    await click(".model-picker__row", "opus");
    await shot("model-picker");
    await confirm("Use this model");
    await toast("Claude Code now defaults to");
    await dismissToasts();
  });

  test("a high-risk preference asks for confirmation", async () => {
    await waitFor("the preferences", () => main.$(".config-section select"));
    await click(".connect-summary__row", "settings");
    const chosen = await main.evaluate(() => {
      const select = [...document.querySelectorAll(".config-section select")].find((one) =>
        [...one.options].some((option) => option.textContent.includes("High risk")),
      );
      if (select === undefined) return null;
      const option = [...select.options].find((one) => one.textContent.includes("High risk"));
      const set = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set;
      set.call(select, option.value);
      select.dispatchEvent(new Event("change", { bubbles: true }));
      return option.value;
    });
    assert.ok(chosen, "a preference with a high-risk option is listed");
    await dialog("Enable");
    await shot("risk-confirmation");
    await confirm("Enable");
    await toast("Claude Code");
    await dismissToasts();
  });

  test("switching a route goes through the switch dialog", async () => {
    await open("Claude Code");
    await click(".routes button", "Switch Claude Code back to its original settings");
    await dialog("Switch Claude Code to Original settings");
    await dialog("Claude Code goes back to its original settings.");
    await shot("switch-dialog");
    await confirm("Switch");
    await toast("Claude Code is back on its original settings");
    await see("Original settings", ".pane__header");
    await dismissToasts();
  });

  test("a project opens in a folder chosen in the folder dialog", async () => {
    const folder = join(app.home, "sim", "projects", "notes");
    const before = new Set(windows());
    // The folder dialog is modal: the click returns once it is answered, as a person would.
    const clicked = click(".section__action button", "Open a terminal in another folder");
    const dialogWindow = await waitFor("the folder dialog", async () =>
      windows().find((id) => {
        if (before.has(id)) return false;
        const name = xdotool(app, "getwindowname", id);
        return name !== "" && name !== "YUT";
      }),
    );
    // Type the folder and press Enter, again if the dialog was not ready for it yet.
    let answered = false;
    for (let attempt = 0; attempt < 5 && !answered; attempt += 1) {
      await sleep(300);
      xdotool(app, "windowfocus", "--sync", dialogWindow);
      xdotool(app, "key", "--clearmodifiers", "ctrl+a");
      xdotool(app, "type", "--delay", "5", folder);
      xdotool(app, "key", "Return");
      answered = await Promise.race([clicked.then(() => true), sleep(3000).then(() => false)]);
    }
    assert.ok(answered, "the folder dialog took the folder");
    const opened = await waitFor("the open run", async () => opens().at(-1));
    assert.deepEqual(
      { agent: opened.agent, dir: opened.dir, surface: opened.surface, session: opened.session },
      { agent: "claude-code", dir: folder, surface: "cli", session: null },
    );
    await shot("opened-folder");
  });

  test("a session resumes where it was left", async () => {
    const before = opens().length;
    await click(".projects__toggle", "shop-api");
    await click(".sessions button", "Continue this session");
    const opened = await waitFor("the resume run", async () => opens()[before]);
    assert.equal(opened.session, "4f1c2a9e-0b7d-4e51-9c3a-2d8f6b1e7a10");
    assert.match(opened.dir, /shop-api$/);
    await shot("resumed-session");
  });

  test("deleting sessions in two folders reports the one that failed with its reason", async () => {
    await main.evaluate(() => {
      const box = document.querySelector("#sessions-0 input[type=checkbox]");
      box?.click();
    });
    await click(".projects__toggle", "web-console");
    await main.evaluate(() => {
      for (const box of document.querySelectorAll(".sessions input[type=checkbox]")) box.click();
    });
    await click(".sessions__bar button", "Delete 2 sessions");
    await dialog("shop-api");
    await dialog("web-console");
    await shot("delete-dialog");
    await confirm("Delete 2 sessions");
    await see("1 session could not be deleted");
    await see("still in use; close it and delete again");
    await toast("1 of 2 sessions were not deleted");
    await main.evaluate(() => document.querySelector(".sessions__failures")?.scrollIntoView());
    await shot("delete-partial");
    await sleep(100);
  });
});
