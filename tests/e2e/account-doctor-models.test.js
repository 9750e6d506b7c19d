// End-to-end: sign-in, usage, diagnostics and models of the real application over the double.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { artifacts, bodyText, invoke, launch, press, sleep, waitFor, waitText } from "./app.js";

const KEY = "yt-E2eTyped7Key3For9Tests2Xy";
const ENV_KEY = "yt-FromTheEnvironment0123456789";

// What the system clipboard holds, pasted into a field of the page as a person would.
async function pasted(page) {
  await page.evaluate(() => {
    const probe = document.createElement("textarea");
    probe.id = "paste-probe";
    document.body.append(probe);
    probe.focus();
  });
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyV", { commands: ["Paste"] });
  await page.keyboard.up("Control");
  return page.evaluate(() => {
    const probe = document.getElementById("paste-probe");
    probe.remove();
    return probe.value;
  });
}

/** The status the rail shows beside "Diagnostics": its number, or 0 without one. */
function railProblems(page) {
  return page.evaluate(() => {
    const row = [...document.querySelectorAll("nav button")].find((button) =>
      (button.getAttribute("aria-label") ?? button.textContent).trim().startsWith("Diagnostics"),
    );
    const match = /(\d+)$/.exec((row?.getAttribute("aria-label") ?? row?.textContent ?? "").trim());
    return match === null ? 0 : Number(match[1]);
  });
}

const showLogin = (app) =>
  invoke(app.pages.popover, "show_main", { navigation: { view: "login" } });

function simSettings(app, value) {
  mkdirSync(join(app.home, "sim"), { recursive: true });
  writeFileSync(join(app.home, "sim", "settings.json"), JSON.stringify(value));
}

describe("sign-in and usage", () => {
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

  test("signed out, a typed API key signs in and reaches the program on standard input only", async () => {
    const out = await invoke(main, "yut", { args: ["logout", "--json"] });
    assert.equal(out.ok, true, JSON.stringify(out.value));
    await waitText(main, "You are not signed in to YutAI.");
    await press(main, "Sign in");
    await waitText(main, "Sign in to connect Claude Code");
    await main.type("#login-key", KEY);
    await main.screenshot({ path: join(artifacts, "login-key.png") });
    await press(main, "Sign in", { within: ".login__form" });
    await waitText(main, "Signed in.");
    assert.equal(await main.$("#login-key"), null);

    // The double reads the key from standard input alone (any argument would be refused).
    const saved = JSON.parse(readFileSync(join(app.home, "credentials.json"), "utf8"));
    assert.equal(saved.key, KEY);
    assert.ok(!readFileSync(app.logPath, "utf8").includes(KEY));
    assert.ok(!app.stderr().includes(KEY));
    assert.ok(!(await main.content()).includes(KEY));
  });

  test("a browser sign-in left and started again: only the second attempt finishes it", async () => {
    simSettings(app, { loginApproval: true });
    await showLogin(app);
    await press(main, "Sign in with the browser");
    const first = new URL(
      await waitFor("the authorisation link", () =>
        main.evaluate(
          () =>
            [...document.querySelectorAll("a")].find(
              (link) => link.textContent === "Reopen the authorization page",
            )?.href,
        ),
      ),
    );
    assert.equal(first.protocol, "https:");
    await press(main, "Use an API key instead");
    assert.equal(await main.evaluate(() => document.activeElement?.id), "login-key");

    // The second attempt's address is not a secure one: offered as text to copy.
    simSettings(app, { loginApproval: true, loginAddress: "http://console.test" });
    await press(main, "Sign in with the browser");
    await waitText(main, "Copy this address and open it in your browser:");
    const second = new URL(
      await main.evaluate(() => document.querySelector(".login__address")?.textContent),
    );
    assert.equal(second.origin, "http://console.test");
    assert.notEqual(second.searchParams.get("state"), first.searchParams.get("state"));
    assert.equal(
      await main.evaluate(() =>
        [...document.querySelectorAll("a")].some((link) => link.href.startsWith("http://")),
      ),
      false,
    );
    await main.screenshot({ path: join(artifacts, "login-browser-wait.png") });

    mkdirSync(join(app.home, "sim", "approvals"), { recursive: true });
    writeFileSync(join(app.home, "sim", "approvals", second.searchParams.get("state")), "");
    await waitText(main, "Signed in.");
    await waitFor("the agent view", async () => (await main.$(".login")) === null);
    simSettings(app, {});
  });

  test("the usage page shows the balance and the key's spend", async () => {
    await press(main, "Usage", { within: "nav", prefix: true });
    const balance = await waitFor("the balance tile", () =>
      main.evaluate(() => document.querySelector(".usage__value")?.textContent),
    );
    assert.match(balance, /^\$[\d,]+\.\d\d$/);
    await main.screenshot({ path: join(artifacts, "usage.png") });
  });
});

describe("diagnostics and models", () => {
  let app;
  let main;
  before(async () => {
    app = await launch({ env: { YUT_API_KEY: ENV_KEY } });
    main = app.pages.main;
    mkdirSync(artifacts, { recursive: true });
    await waitText(main, "Installed");
  });
  after(async () => {
    await app?.close();
  });

  test("a failing check is fixed in one click and the rail's count goes down", async () => {
    // Claude Code's configuration file is gone: its connection needs repair.
    const overview = await invoke(main, "yut", { args: ["desktop", "overview"] });
    const envelope = JSON.parse(overview.value.stdout.trim().split("\n").pop());
    const file = envelope.data.agents.find((agent) => agent.id === "claude-code").configFile;
    rmSync(file);
    await press(main, "Diagnostics", { within: "nav", prefix: true });
    await waitText(main, "Claude Code is not working.");
    const before = await waitFor(
      "the rail's count",
      async () => (await railProblems(main)) || undefined,
    );
    await main.screenshot({ path: join(artifacts, "doctor.png") });

    await main.evaluate(() => {
      const row = [...document.querySelectorAll(".doctor__check")].find((item) =>
        item.textContent.includes("Claude Code is not working."),
      );
      row.querySelector('button[aria-label="Fix this item"]').click();
    });
    // Claude Code asks before it is connected: its confirmation stands first.
    await waitFor("the confirmation", () => main.$('[role="dialog"]'));
    await main.evaluate(() =>
      [...document.querySelectorAll('[role="dialog"] button')].at(-1).click(),
    );
    await waitText(main, "The Claude Code connection is repaired");
    await waitText(main, "Claude Code is not working.", false);
    await waitFor("a smaller count on the rail", async () =>
      (await railProblems(main)) < before ? true : undefined,
    );
  });

  test("the copied report masks the key", async () => {
    await waitText(main, "is set and takes precedence");
    assert.ok(!(await bodyText(main)).includes(ENV_KEY));
    // The web view lets only a focused page write the clipboard; no window manager focuses it here.
    await main.emulateFocusedPage(true);
    await press(main, "Copy report");
    await waitText(main, "Report copied");
    const copied = await pasted(main);
    assert.match(copied, /^YUT diagnostics report\nyut version: /);
    assert.ok(copied.includes("YUT_API_KEY=yt-[redacted]"), copied);
    assert.ok(!copied.includes(ENV_KEY));
  });

  test("models: search, a test of one model rate limited, then the default models", async () => {
    await press(main, "Models", { within: "nav", prefix: true });
    await waitText(main, "models available");
    await main.type("#models-search", "glm");
    await waitText(main, "1 found");
    await press(main, "Speed test glm-4.6");
    await waitText(main, "Rate limited");
    await main.click("#models-search", { count: 3 });
    await main.keyboard.press("Backspace");
    await waitText(main, "Show 2 more");
    await press(main, "Speed-test the default models (billed by actual usage)");
    await waitText(main, "2 models tested");
    assert.ok((await bodyText(main)).includes("Rate limited"));
    await sleep(200);
    await main.screenshot({ path: join(artifacts, "models.png") });
  });
});
