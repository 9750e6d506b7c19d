// End-to-end: the real application under X, its pages driven over the DevTools protocol.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { execFileSync, spawnSync } from "node:child_process";
import { artifacts, executable, invoke, launch, trayIcon, waitFor, xdotool } from "./app.js";

const notAllowed = (label, name) => `operation not allowed from window ${label}: ${name}`;

describe("a running application", () => {
  let app;
  before(async () => {
    // "desktop doctor" never ends: a run still in progress when the application quits.
    app = await launch({ env: { YUT_SIM_FAULT: "hang", YUT_SIM_FAULT_COMMAND: "desktop doctor" } });
  });
  after(async () => {
    await app?.close();
  });

  test("both pages load and read their labels", async () => {
    assert.equal(await app.pages.main.evaluate(() => window.__YUT_IPC__.label), "main");
    assert.equal(await app.pages.popover.evaluate(() => window.__YUT_IPC__.label), "popover");
    for (const page of Object.values(app.pages)) {
      assert.equal(page.url(), "app://localhost/index.html");
      // The gateway console's address is the build's setting, here its default.
      assert.equal(
        await page.evaluate(() => window.__YUT_IPC__.consoleUrl),
        "https://console.yut.invalid",
      );
      // The policy is set in the page itself.
      const policy = await page.evaluate(
        () => document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content,
      );
      assert.match(policy, /^default-src 'self'; img-src 'self' blob: data:; style-src/);
    }
  });

  test("a yut call runs the shipped program and returns its output", async () => {
    for (const page of [app.pages.main, app.pages.popover]) {
      const reply = await invoke(page, "yut", { args: ["desktop", "overview"], lang: "zh" });
      assert.equal(reply.ok, true, JSON.stringify(reply.value));
      assert.equal(reply.value.code, 0);
      const envelope = JSON.parse(reply.value.stdout.trim().split("\n").pop());
      assert.equal(envelope.protocol, 11);
      assert.equal(envelope.ok, true);
      assert.ok(Array.isArray(envelope.data.agents));
    }
    // The installation check ran against the shipped copy; a read-only run stays off the file.
    const log = app.log();
    assert.ok(
      log.some((r) => r.what === "core.ensure" && r.result === "ok"),
      JSON.stringify(log),
    );
    assert.ok(!log.some((r) => r.what === "yut.call"));
    assert.match(app.stderr(), /"what":"yut.call"/);
  });

  test("refused calls reject with the JSON failure and run nothing", async () => {
    const cases = [
      [
        app.pages.popover,
        { args: ["desktop", "uninstall", "codex"] },
        "command not allowed from window popover",
      ],
      [app.pages.main, { args: ["desktop", "overview"], lang: "fr" }, "language not allowed: fr"],
      [app.pages.main, { args: ["agents", "list"] }, "command not allowed: agents list"],
    ];
    for (const [page, args, detail] of cases) {
      const reply = await invoke(page, "yut", args);
      assert.equal(reply.ok, false);
      assert.deepEqual(JSON.parse(reply.value), { kind: "rejected", detail });
    }
    // Bad arguments are refused by the table with a plain message.
    const bad = await invoke(app.pages.main, "yut", {
      args: ["desktop", "overview"],
      timeoutMs: -1,
    });
    assert.equal(bad.ok, false);
    assert.match(bad.value, /^invalid args `timeoutMs` for command `yut`/);
    const unknown = await invoke(app.pages.main, "Quit", {});
    assert.deepEqual(unknown, { ok: false, value: "command Quit not found" });
  });

  test("a yut_stream call delivers its lines as yut://line to both pages", async () => {
    const collect = (page) =>
      page.evaluate(() => {
        window.__lines = [];
        return window.__YUT_IPC__.listen("yut://line", "any", (e) => window.__lines.push(e));
      });
    await collect(app.pages.main);
    await collect(app.pages.popover);
    const reply = await invoke(app.pages.main, "yut_stream", {
      args: ["desktop", "install", "codex"],
      id: "s-1",
    });
    assert.equal(reply.ok, true, JSON.stringify(reply.value));
    assert.equal(reply.value.code, 0);
    // Every line of standard output, without its line end, in order, to both pages.
    const expected = reply.value.stdout.replace(/\n$/, "").split("\n");
    assert.ok(expected.length > 3);
    for (const page of [app.pages.main, app.pages.popover]) {
      const lines = await waitFor("every line", async () => {
        const got = await page.evaluate(() => window.__lines);
        return got.length >= expected.length ? got : undefined;
      });
      assert.deepEqual(
        lines.map((l) => l.line),
        expected,
      );
      assert.ok(lines.every((l) => l.id === "s-1"));
      assert.deepEqual(JSON.parse(lines[0].line).data, { type: "stage", stage: "download" });
    }
    assert.ok(app.log().some((r) => r.what === "yut.call" && r.result === "ok"));
  });

  test("show_main with a navigation request reaches the main page as yut://navigate", async () => {
    await app.pages.main.evaluate(() => {
      window.__navigations = [];
      return window.__YUT_IPC__.listen("yut://navigate", "main", (e) =>
        window.__navigations.push(e),
      );
    });
    await app.pages.popover.evaluate(() => {
      window.__navigations = [];
      return window.__YUT_IPC__.listen("yut://navigate", "any", (e) =>
        window.__navigations.push(e),
      );
    });
    const request = { view: "agent", agent: "codex" };
    assert.deepEqual(await invoke(app.pages.popover, "show_main", { navigation: request }), {
      ok: true,
      value: null,
    });
    const got = await waitFor("the navigation", async () => {
      const list = await app.pages.main.evaluate(() => window.__navigations);
      return list.length ? list : undefined;
    });
    assert.deepEqual(got, [request]);
    // Sent to the main window only.
    assert.deepEqual(await app.pages.popover.evaluate(() => window.__navigations), []);
  });

  test("the popover cannot use the main window's platform operations", async () => {
    const refused = [
      ["dialog.open", { directory: true, multiple: false }],
      ["opener.reveal_item", { path: "/tmp" }],
      ["path.home_dir", {}],
      ["process.relaunch", {}],
      ["updater.check", { timeoutMs: 30000 }],
      ["updater.install", {}],
      ["window.toggle_maximize", {}],
      ["window.start_dragging", {}],
    ];
    for (const [name, args] of refused) {
      assert.deepEqual(await invoke(app.pages.popover, name, args), {
        ok: false,
        value: notAllowed("popover", name),
      });
    }
    const home = await invoke(app.pages.main, "path.home_dir", {});
    assert.equal(home.ok, true);
    for (const page of [app.pages.main, app.pages.popover]) {
      assert.deepEqual(await invoke(page, "opener.open_url", { url: "http://example.com" }), {
        ok: false,
        value: "refusing to open a non-https address: http://example.com",
      });
    }
  });

  test("size_popover reads its height strictly", async () => {
    const refused = await invoke(app.pages.popover, "size_popover", { height: "300" });
    assert.equal(refused.ok, false);
    assert.match(refused.value, /`height` for command `size_popover`/);
    for (const height of [300, 300.5]) {
      assert.deepEqual(await invoke(app.pages.popover, "size_popover", { height }), {
        ok: true,
        value: null,
      });
    }
    const logged = await invoke(app.pages.main, "log_event", { what: "e2e: probe", detail: null });
    assert.deepEqual(logged, { ok: true, value: null });
    assert.ok(
      app.log().some((r) => r.who === "ui" && r.what === "e2e: probe" && r.detail === null),
    );
  });

  test("a value nested 100,000 deep, sent straight to the channel, is refused", async () => {
    // Any script of a page can reach the channel; the page's own bridge could not even write
    // such a value (its JSON.stringify would overflow first), so the text is built by hand.
    const deep = "[".repeat(100000) + "]".repeat(100000);
    const cases = [
      ["log_event", `{"what":"deep","detail":${deep}}`],
      ["show_main", `{"navigation":${deep}}`],
    ];
    for (const [command, text] of cases) {
      const answer = await app.pages.popover.evaluate(
        (command, text) =>
          new Promise((resolve) => {
            // A second client on the page's transport; the page's own bridge is not used.
            new QWebChannel(qt.webChannelTransport, (channel) => {
              channel.objects.shell.reply.connect((id, ok, value) => {
                if (id === "deep") resolve({ ok, value });
              });
              channel.objects.shell.invoke("deep", command, text);
            });
          }),
        command,
        text,
      );
      assert.deepEqual(answer, {
        ok: false,
        value: `invalid args for command \`${command}\`: nested deeper than 128 levels`,
      });
    }
    assert.equal(app.child.exitCode, null);
    assert.equal(app.child.signalCode, null);
    assert.ok(!app.log().some((record) => record.what === "deep"));
    await app.pages.popover.reload(); // the page's own bridge back on its transport
  });

  test("a screenshot of the main window", async () => {
    mkdirSync(artifacts, { recursive: true });
    await app.pages.main.screenshot({ path: join(artifacts, "main.png") });
  });

  test("quit logs app.quit and exits with 0 without waiting for a run", async () => {
    app.pages.main
      .evaluate(() => window.__YUT_IPC__.invoke("yut", { args: ["desktop", "doctor"] }))
      .catch(() => {}); // the page goes with the process
    await waitFor("the run started", async () => app.companionRuns().length > 0);
    app.pages.popover.evaluate(() => window.__YUT_IPC__.invoke("quit")).catch(() => {});
    const { code } = await app.exited;
    assert.equal(code, 0);
    assert.ok(app.companionRuns().length > 0); // left running, as the shell does at exit
    const records = app.log();
    const quit = records.filter((r) => r.what === "app.quit");
    assert.deepEqual(
      quit.map((r) => [r.who, r.result, r.detail]),
      [["shell", "ok", { from: "interface" }]],
    );
    assert.ok(records.some((r) => r.what === "watch.start" && r.result === "ok"));
    for (const record of records) {
      assert.deepEqual(Object.keys(record), ["detail", "result", "what", "when", "who"]);
    }
  });
});

describe("the front end over the shell", () => {
  let app;
  before(async () => {
    app = await launch();
  });
  after(async () => {
    await app?.close();
  });

  // The page's own client reads the double's overview through the bridge and draws the rail.
  const railAgents = (page) =>
    waitFor("the rail with every agent", () =>
      page.evaluate(() => {
        const names = [...document.querySelectorAll(".rail__agents li")].map((li) =>
          li.textContent.trim(),
        );
        return names.length === 11 ? names : undefined;
      }),
    );

  test("the main window draws every agent in both languages and themes without overflow", async () => {
    const page = app.pages.main;
    mkdirSync(artifacts, { recursive: true });
    const cases = [
      ["en", "light", "Installed"],
      ["zh", "dark", "已安装"],
    ];
    for (const [language, theme, installed] of cases) {
      await page.evaluate(
        (language, theme) => {
          localStorage.setItem("yut.language", language);
          localStorage.setItem("yut.theme", theme);
        },
        language,
        theme,
      );
      await page.reload();
      const names = await railAgents(page);
      assert.ok(
        names.some((name) => name.includes("Codex")),
        names.join(", "),
      );
      const view = await page.evaluate(() => ({
        theme: document.documentElement.dataset.theme,
        text: document.body.innerText,
        overflow: document.documentElement.scrollWidth > window.innerWidth,
      }));
      assert.equal(view.theme, theme);
      assert.ok(view.text.includes(installed), view.text);
      assert.equal(view.overflow, false);
      await page.screenshot({ path: join(artifacts, `main-${language}-${theme}.png`) });
    }
  });

  // The page keeps no handle on its application; the test finds it in React's tree of the root
  // and shows a toast through it, as a disconnect's note would.
  const showToast = (page, message) =>
    page.evaluate((message) => {
      const container = document.getElementById("root");
      const key = Object.keys(container).find((name) => name.startsWith("__reactContainer$"));
      const pending = [container[key]];
      while (pending.length > 0) {
        const fiber = pending.pop();
        if (fiber === null) continue;
        const toast = fiber.memoizedProps?.value?.actions?.toast;
        if (typeof toast === "function") {
          toast({ tone: "warning", message, lasting: true });
          return true;
        }
        pending.push(fiber.sibling, fiber.child);
      }
      return false;
    }, message);

  test("the toast close button's tooltip shows beside the button, on screen", async () => {
    const page = app.pages.main;
    await page.evaluate(() => localStorage.setItem("yut.language", "en"));
    await page.reload();
    await railAgents(page);
    // The app's context may not be committed yet right after the rail shows: look again until it is.
    await waitFor("the app's toast action", () =>
      showToast(page, "Restart Codex to pick up the change."),
    );
    const close = await waitFor("the toast's close button", () =>
      page.$(".toast button[aria-label='Close']"),
    );
    await close.hover();
    const placed = await waitFor("the close button's tooltip", () =>
      page.evaluate(() => {
        const tip = [...document.querySelectorAll(".tooltip")].find((el) => !el.hidden);
        if (tip === undefined) return undefined;
        const button = document.querySelector(".toast button[aria-label='Close']");
        const box = (el) => {
          const { top, bottom, left, right } = el.getBoundingClientRect();
          return { top, bottom, left, right };
        };
        return {
          text: tip.textContent,
          tip: box(tip),
          button: box(button),
          viewport: { width: window.innerWidth, height: window.innerHeight },
        };
      }),
    );
    const { tip, button, viewport } = placed;
    assert.equal(placed.text, "Close");
    assert.ok(tip.left >= 0 && tip.right <= viewport.width, JSON.stringify(placed));
    assert.ok(tip.top >= 0 && tip.bottom <= viewport.height, JSON.stringify(placed));
    // Centred on the button (unless kept on screen) and just above or below it.
    const centre = (button.left + button.right) / 2;
    assert.ok(tip.left <= centre && centre <= tip.right, JSON.stringify(placed));
    const gap = Math.min(Math.abs(button.top - tip.bottom), Math.abs(tip.top - button.bottom));
    assert.ok(gap <= 12, JSON.stringify(placed));
  });
});

describe("the person's choices", () => {
  let base;
  after(() => base && rmSync(base, { recursive: true, force: true }));

  test("a choice made just before quitting is there after a restart", async () => {
    base = mkdtempSync(join(tmpdir(), "yut-e2e-"));
    const first = await launch({ base });
    try {
      const page = first.pages.main;
      await page.waitForSelector(".rail__toggle");
      await page.click(".rail__toggle");
      await page.waitForSelector(".rail--collapsed");
      await page.evaluate(() => localStorage.setItem("yut.theme", "dark"));
      page.evaluate(() => window.__YUT_IPC__.invoke("quit")).catch(() => {});
      assert.equal((await first.exited).code, 0);
    } finally {
      await first.close();
    }

    const again = await launch({ base });
    try {
      const page = again.pages.main;
      await page.waitForSelector(".rail__toggle");
      const view = await page.evaluate(() => ({
        rail: localStorage.getItem("yut.rail"),
        collapsed: document.querySelector(".rail--collapsed") !== null,
        theme: document.documentElement.dataset.theme,
      }));
      assert.deepEqual(view, { rail: "collapsed", collapsed: true, theme: "dark" });
    } finally {
      await again.close();
    }
  });
});

describe("the tray", () => {
  let app;
  before(async () => {
    app = await launch({ tray: true });
  });
  after(async () => {
    await app?.close();
  });

  const popoverVisible = () =>
    app.pages.popover.evaluate(() => document.visibilityState === "visible");

  test("closing the main window hides it and the process stays", async () => {
    const main = app.pages.main;
    assert.equal(await main.evaluate(() => document.visibilityState), "visible");
    await main.evaluate(() => window.close());
    await waitFor(
      "the main window hidden",
      async () => (await main.evaluate(() => document.visibilityState)) === "hidden",
    );
    assert.equal(app.child.exitCode, null);
    await invoke(app.pages.popover, "show_main", {});
    await waitFor(
      "the main window shown again",
      async () => (await main.evaluate(() => document.visibilityState)) === "visible",
    );
    assert.ok(!app.log().some((r) => r.what === "tray.area"), JSON.stringify(app.log()));
  });

  test("a right click leaves the popover alone", async () => {
    const icon = await waitFor("the tray icon", async () => trayIcon(app));
    xdotool(app, "mousemove", "--sync", String(icon.x + 8), String(icon.y + 8), "click", "3");
    await new Promise((ok) => setTimeout(ok, 500));
    assert.equal(await popoverVisible(), false);
    xdotool(app, "key", "Escape"); // closes the menu
  });

  test("a left click shows the popover above the icon and tells its page", async () => {
    await app.pages.popover.evaluate(() => {
      window.__shown = [];
      return window.__YUT_IPC__.listen("yut://popover-shown", "popover", (e) =>
        window.__shown.push(e),
      );
    });
    const icon = await waitFor("the tray icon", async () => trayIcon(app));
    xdotool(app, "mousemove", "--sync", String(icon.x + 8), String(icon.y + 8), "click", "1");
    await waitFor("the popover shown", popoverVisible);
    const shown = await waitFor("popover-shown", async () => {
      const list = await app.pages.popover.evaluate(() => window.__shown);
      return list.length ? list : undefined;
    });
    assert.deepEqual(shown, [true]);
    // Task bar at the bottom: the popover's bottom edge on the icon's top edge.
    const box = await app.pages.popover.evaluate(() => ({
      top: window.screenY,
      height: window.outerHeight,
    }));
    assert.ok(Math.abs(box.top + box.height - icon.y) <= 1, JSON.stringify({ box, icon }));
    // It grows upward, keeping that edge.
    await invoke(app.pages.popover, "size_popover", { height: 300 });
    // The page sizes itself to its content too, so the 300 may not last: whatever height wins,
    // the bottom edge settles on the icon (the move and the resize reach the window apart).
    const bottom = () => app.pages.popover.evaluate(() => window.screenY + window.outerHeight);
    await waitFor(
      "the bottom edge on the icon",
      async () => Math.abs((await bottom()) - icon.y) <= 1,
      10000,
    ).catch(async () => assert.fail(`bottom at ${await bottom()}, icon at ${icon.y}`));

    // Shown on every workspace: X11's desktop "all".
    const popoverWindow = xdotool(app, "search", "--name", "")
      .split("\n")
      .find(
        (id) =>
          xdotool(app, "getwindowname", id) === "YUT" &&
          xdotool(app, "getwindowgeometry", "--shell", id).includes("WIDTH=340"),
      );
    const desktop = execFileSync("xprop", ["-id", popoverWindow, "_NET_WM_DESKTOP"], {
      env: { ...process.env, DISPLAY: app.display },
    }).toString();
    assert.match(desktop, /= 4294967295/);

    mkdirSync(artifacts, { recursive: true });
    await app.pages.popover.screenshot({ path: join(artifacts, "popover.png") });

    await invoke(app.pages.popover, "hide_popover", {});
    await waitFor("the popover hidden", async () => !(await popoverVisible()));
  });
});

describe("start-up failures", () => {
  test("without a display the shell cannot be built: message and 101", () => {
    const run = spawnSync(executable, [], {
      env: { ...process.env, DISPLAY: "", WAYLAND_DISPLAY: "" },
      encoding: "utf8",
      timeout: 20000,
    });
    assert.equal(run.status, 101);
    assert.match(run.stderr, /failed to build the YUT shell: /);
  });

  test("a fatal start writes its message and exits with 101", async () => {
    const run = spawnSync(executable, [], {
      env: { ...process.env, YUT_DEVTOOLS_PORT: "not-a-port" },
      encoding: "utf8",
      timeout: 20000,
    });
    assert.equal(run.status, 101);
    assert.match(run.stderr, /YUT_DEVTOOLS_PORT is not a port number: not-a-port/);
  });
});

// Without a notification area the tray icon never shows, so the main window is the only way in:
// closing it must end the application rather than leave it running unseen.
describe("a desktop without a notification area", () => {
  let app;
  before(async () => {
    app = await launch();
  });
  after(async () => {
    await app?.close();
  });

  test("closing the main window quits once no area has come, and the log says why", async () => {
    const why = await waitFor("the record of the missing area", async () =>
      app.log().find((r) => r.what === "tray.area"),
    );
    assert.equal(why.result, "fail");
    assert.equal(app.child.exitCode, null);
    app.pages.main.evaluate(() => window.close()).catch(() => {}); // the page goes with the process
    await waitFor("the process to end", async () => app.child.exitCode !== null);
    assert.equal(app.child.exitCode, 0);
    const quit = app.log().filter((r) => r.what === "app.quit");
    assert.deepEqual(
      quit.map((r) => r.detail),
      [{ from: "window" }],
    );
  });
});
