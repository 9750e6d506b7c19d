// End-to-end: the tray popover over the double's overview, shown by clicks on the tray icon.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { artifacts, invoke, launch, sleep, trayIcon, waitFor, xdotool } from "./app.js";

describe("the tray popover", () => {
  let app;
  let popover;
  before(async () => {
    app = await launch({ tray: true });
    popover = app.pages.popover;
    // The web view keeps its storage between runs: start in English and the light theme.
    await app.pages.main.evaluate(() => {
      localStorage.setItem("yut.language", "en");
      localStorage.setItem("yut.theme", "light");
    });
    await popover.reload();
    // Counts the overview runs the popover's page asks for, on the page's channel to the shell
    // (the page's own bridge is frozen).
    await popover.evaluate(() => {
      window.__overviews = 0;
      const transport = window.qt.webChannelTransport;
      const send = transport.send.bind(transport);
      window.__shownValues = [];
      window.__YUT_IPC__.listen("yut://popover-shown", "popover", (v) =>
        window.__shownValues.push([v, Date.now() % 100000]),
      );
      transport.send = (message) => {
        if (String(message).includes('\\"desktop\\",\\"overview\\"')) window.__overviews += 1;
        send(message);
      };
    });
  });
  after(async () => {
    await app?.pages.main
      .evaluate(() => {
        localStorage.removeItem("yut.language");
        localStorage.removeItem("yut.theme");
      })
      .catch(() => {});
    await app?.close();
  });

  const visible = () => popover.evaluate(() => document.visibilityState === "visible");
  const overviews = () => popover.evaluate(() => window.__overviews);
  const rowsText = () =>
    popover.evaluate(() => document.querySelector(".popover__content")?.innerText ?? "");
  const opens = () => {
    const file = join(app.home, "sim/opens.jsonl");
    if (!existsSync(file)) return [];
    return readFileSync(file, "utf8").trim().split("\n").filter(Boolean).map(JSON.parse);
  };

  async function show() {
    if (await visible()) return;
    // A tray click within 250 ms of the popover losing the focus is ignored by the shell.
    await sleep(300);
    const icon = await waitFor("the tray icon", async () => trayIcon(app));
    // A synchronous move to where the pointer already is waits for a motion that never comes.
    xdotool(app, "mousemove", "0", "0");
    xdotool(app, "mousemove", "--sync", String(icon.x + 8), String(icon.y + 8), "click", "1");
    await waitFor("the popover shown", visible);
  }
  async function hide() {
    await invoke(popover, "hide_popover", {});
    await waitFor("the popover hidden", async () => !(await visible()));
  }
  // The button of a row, found by its agent's name.
  const rowButton = (name) =>
    popover.evaluateHandle(
      (name) =>
        [...document.querySelectorAll(".popover__list .nav-row")].find(
          (button) => button.querySelector(".nav-row__label")?.textContent === name,
        ),
      name,
    );

  test("renders the double's overview, and its window takes the content's height", async () => {
    assert.equal(await overviews(), 0, "no refresh while hidden at start");
    await show();
    await waitFor("the rows", async () => (await rowsText()).includes("Claude Code"));
    assert.equal(await overviews(), 1);
    const text = await rowsText();
    assert.match(text, /Needs attention|Config outdated/);
    assert.match(
      await popover.evaluate(() => document.querySelector(".popover__header").innerText),
      /Balance/,
    );
    // The window follows the content, clamped by the shell.
    await waitFor("the window's height", async () => {
      const { wanted, inner } = await popover.evaluate(() => {
        const panel = document.querySelector(".popover");
        const body = document.querySelector(".popover__body");
        const content = document.querySelector(".popover__content");
        const height = Math.ceil(
          panel.getBoundingClientRect().height -
            body.clientHeight +
            content.getBoundingClientRect().height,
        );
        return { wanted: Math.min(560, Math.max(120, height)), inner: window.innerHeight };
      });
      return Math.abs(wanted - inner) <= 1;
    });
    const overflow = await popover.evaluate(
      () => document.documentElement.scrollWidth > window.innerWidth,
    );
    assert.equal(overflow, false);
    mkdirSync(artifacts, { recursive: true });
    await popover.screenshot({ path: join(artifacts, "popover-en-light.png") });
    await sleep(500);
  });

  test("a showing within 3 seconds does not refresh; one after them does", async () => {
    await hide();
    const before = await overviews();
    await show();
    await sleep(500);
    assert.equal(await overviews(), before);
    await hide();
    await sleep(3100);
    await show();
    await waitFor("a refresh", async () => (await overviews()) === before + 1);
  });

  test("Escape closes the project list, then asks to hide", async () => {
    const toggle = await popover.$('[aria-controls="choices-claude-code"]');
    await toggle.click();
    const projects = await waitFor("the project list", async () => {
      const text = await popover.evaluate(
        () => document.getElementById("choices-claude-code")?.innerText,
      );
      return text?.includes("web-console") && !text.includes("Loading") ? text : undefined;
    });
    assert.match(projects, /shop-api/);
    assert.match(projects, /Choose another folder/);
    await popover.screenshot({ path: join(artifacts, "popover-projects.png") });
    await popover.keyboard.press("Escape");
    await waitFor("the list closed", async () =>
      popover.evaluate(() => document.getElementById("choices-claude-code") === null),
    );
    assert.equal(
      await popover.evaluate(() => document.activeElement?.getAttribute("aria-controls")),
      "choices-claude-code",
    );
    await popover.keyboard.press("Escape");
    await waitFor("the popover hidden", async () => !(await visible()));
  });

  test("a command-line agent opens a terminal in its newest project", async () => {
    await show();
    const row = await rowButton("Claude Code");
    assert.match(await row.evaluate((button) => button.innerText), /shop-api/);
    await row.click();
    const opened = await waitFor("the open", async () => opens().at(-1));
    assert.equal(opened.agent, "claude-code");
    assert.equal(opened.surface, "cli");
    assert.match(opened.dir, /shop-api$/);
    assert.equal(opened.session, null);
    // The row reads "Opening" until the refresh after the open; clicks meanwhile run nothing.
    await waitFor("the open settled", async () =>
      (await row.evaluate((button) => button.innerText)).includes("shop-api"),
    );
  });

  test("a row that needs connecting opens the main window on that agent's page", async () => {
    if (!(await visible())) await show();
    await app.pages.main.evaluate(() => {
      window.__navigated = [];
      return window.__YUT_IPC__.listen("yut://navigate", "main", (request) =>
        window.__navigated.push(request),
      );
    });
    const row = await rowButton("Claude Desktop");
    assert.match(await row.evaluate((button) => button.innerText), /Connect/);
    await row.click();
    const navigated = await waitFor("the hand-over", async () => {
      const list = await app.pages.main.evaluate(() => window.__navigated);
      return list.length ? list : undefined;
    });
    assert.deepEqual(navigated, [{ view: "agent", agent: "claude-desktop" }]);
    await waitFor("the main window shown", () =>
      app.pages.main.evaluate(() => document.visibilityState === "visible"),
    );
    await waitFor("the agent selected", async () =>
      (
        await app.pages.main.evaluate(
          () => document.querySelector('.rail [aria-current="page"]')?.textContent ?? "",
        )
      ).includes("Claude Desktop"),
    );
  });

  test("both themes, and a language change in the main window reloads the popover", async () => {
    await app.pages.main.evaluate(() => localStorage.setItem("yut.theme", "dark"));
    if (!(await visible())) await show();
    await waitFor("the dark theme", () =>
      popover.evaluate(() => document.documentElement.dataset.theme === "dark"),
    );
    await popover.screenshot({ path: join(artifacts, "popover-en-dark.png") });
    await hide();
    await app.pages.main.evaluate(() => localStorage.setItem("yut.language", "zh"));
    await show();
    await waitFor("the popover in Chinese", async () =>
      popover
        .evaluate(
          () => document.documentElement.lang === "zh" && document.body.innerText.includes("应用"),
        )
        .catch(() => false),
    );
    await waitFor("the rows", async () => (await rowsText()).includes("Claude Code"));
    await popover.screenshot({ path: join(artifacts, "popover-zh-dark.png") });
    await app.pages.main.evaluate(() => localStorage.setItem("yut.theme", "light"));
    await waitFor("the light theme", () =>
      popover.evaluate(() => document.documentElement.dataset.theme === "light"),
    );
    await popover.screenshot({ path: join(artifacts, "popover-zh-light.png") });
  });
});
