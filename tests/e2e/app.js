// Starts the real application from a temporary copy (the executable with the shipped program in
// resources/ beside it), with its own data folder and the DevTools protocol on loopback, and
// attaches puppeteer-core to its two pages.
import { execFileSync, spawn } from "node:child_process";
import {
  chmodSync,
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
} from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, "../..");
export const executable = process.env.YUT_E2E_APP ?? join(root, "build/yut-desktop");
export const companion = process.env.YUT_E2E_COMPANION ?? join(root, "tools/yut-sim/dist/yut-sim");
export const artifacts = join(root, "artifacts");

function freePort() {
  return new Promise((ok, fail) => {
    const server = createServer();
    server.on("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => ok(port));
    });
  });
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

async function waitFor(what, probe, limitMs = 30000) {
  const until = Date.now() + limitMs;
  for (;;) {
    const value = await probe().catch(() => undefined);
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// An X server of our own (and, when asked, a notification area in it), so tests need no desktop.
async function startDisplay(withTray) {
  const server = spawn(
    "Xvfb",
    ["-displayfd", "3", "-screen", "0", "1440x900x24", "-nolisten", "tcp"],
    {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    },
  );
  const display = await new Promise((ok, fail) => {
    let text = "";
    server.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) ok(`:${text.trim()}`);
    });
    server.on("exit", () => fail(new Error("Xvfb ended before it was ready")));
  });
  const children = [server];
  if (withTray) {
    const tray = spawn(
      "trayer",
      [
        "--edge",
        "bottom",
        "--align",
        "right",
        "--widthtype",
        "pixel",
        "--width",
        "120",
        "--height",
        "28",
        "--transparent",
        "false",
      ],
      { env: { ...process.env, DISPLAY: display }, stdio: "ignore" },
    );
    children.unshift(tray);
    await sleep(1000);
  }
  return {
    display,
    stop: () => children.forEach((child) => child.kill("SIGTERM")),
  };
}

// Each start has a folder of its own: the application copy, the data folder ("home") and the
// user's home ("user"), where the web view keeps the pages' storage. A start given the `base` of
// an earlier one starts again on its folders, and leaves them for the caller to remove.
// `program`: the executable to copy in (the shell's test variant for the updater's tests).
export async function launch({ env = {}, tray = false, program = executable, base: given } = {}) {
  if (!existsSync(program)) throw new Error(`no executable at ${program}: run make build`);
  if (!existsSync(companion)) throw new Error(`no companion program at ${companion}: run make sim`);
  const screen = await startDisplay(tray);
  const base = given ?? mkdtempSync(join(tmpdir(), "yut-e2e-"));
  const user = join(base, "user");
  mkdirSync(user, { recursive: true });
  const appDir = join(base, "app");
  mkdirSync(join(appDir, "resources"), { recursive: true });
  copyFileSync(program, join(appDir, "yut-desktop"));
  chmodSync(join(appDir, "yut-desktop"), 0o755);
  copyFileSync(companion, join(appDir, "resources/yut"));
  chmodSync(join(appDir, "resources/yut"), 0o755);
  const home = join(base, "home");
  const port = await freePort();
  const child = spawn(join(appDir, "yut-desktop"), [], {
    env: {
      ...process.env,
      DISPLAY: screen.display,
      HOME: user,
      XDG_CONFIG_HOME: join(user, ".config"),
      XDG_DATA_HOME: join(user, ".local/share"),
      XDG_CACHE_HOME: join(user, ".cache"),
      YUT_HOME: home,
      YUT_DEVTOOLS_PORT: String(port),
      YUT_LANG: "en",
      YUT_SIM_TIME_SCALE: "0", // the double's simulated waits take no time
      ...env,
    },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let stderr = "";
  child.stderr.on("data", (chunk) => (stderr += chunk));
  child.stdout.on("data", () => {});
  const exited = new Promise((ok) => child.on("exit", (code, signal) => ok({ code, signal })));

  const browserURL = `http://127.0.0.1:${port}`;
  let browser;
  let pages;
  try {
    ({ browser, pages } = await attach(browserURL));
  } catch (error) {
    child.kill("SIGKILL");
    screen.stop();
    throw new Error(`${error.message}\n${stderr}`);
  }

  return {
    base,
    appDir,
    home,
    browserURL,
    child,
    browser,
    pages,
    exited,
    display: screen.display,
    stderr: () => stderr,
    logPath: join(home, "logs/desktop.log"),
    log() {
      if (!existsSync(this.logPath)) return [];
      return readFileSync(this.logPath, "utf8")
        .split("\n")
        .filter(Boolean)
        .map((line) => JSON.parse(line));
    },
    // Processes of the shipped program of this instance still running (found by its path).
    companionRuns() {
      const program = join(appDir, "resources/yut");
      const found = [];
      for (const entry of readdirSync("/proc")) {
        if (!/^\d+$/.test(entry)) continue;
        try {
          const line = readFileSync(`/proc/${entry}/cmdline`, "utf8");
          if (line.includes(program) || line.includes(join(home, "app/yut")))
            found.push(Number(entry));
        } catch {}
      }
      return found;
    },
    async close() {
      await browser.disconnect().catch(() => {});
      if (child.exitCode === null && child.signalCode === null) child.kill("SIGTERM");
      await Promise.race([exited, sleep(5000)]);
      if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
      screen.stop();
      for (const pid of this.companionRuns()) process.kill(pid, "SIGKILL");
      if (given === undefined) rmSync(base, { recursive: true, force: true });
    },
  };
}

// Attaches to an instance's pages (one started by the application itself, as a relaunch does).
export async function attach(browserURL) {
  await waitFor(
    "the DevTools endpoint",
    async () => (await fetch(`${browserURL}/json/version`)).ok,
  );
  const browser = await puppeteer.connect({ browserURL, defaultViewport: null });
  return { browser, pages: await findPages(browser) };
}

function findPages(browser) {
  return waitFor("both pages with their bridge", async () => {
    const found = {};
    for (const target of browser.targets().filter((t) => t.type() === "page")) {
      const page = await target.page();
      const label = await page.evaluate(() => window.__YUT_IPC__?.label);
      if (label) found[label] = page;
    }
    return found.main && found.popover ? found : undefined;
  });
}

// Runs window.__YUT_IPC__.invoke in a page; gives {ok, value} (the reply or the rejection).
export function invoke(page, command, args) {
  return page.evaluate(
    (command, args) =>
      window.__YUT_IPC__.invoke(command, args).then(
        (value) => ({ ok: true, value }),
        (value) => ({ ok: false, value }),
      ),
    command,
    args,
  );
}

// xdotool on the application's display.
export function xdotool(app, ...args) {
  return execFileSync("xdotool", args, { env: { ...process.env, DISPLAY: app.display } })
    .toString()
    .trim();
}

// What the X server shows in `rect` ({x, y, width, height}), read from its root window (ImageMagick's
// import): the number of distinct colours there. A window that painted nothing shows one.
export function coloursOnScreen(app, rect) {
  const ppm = execFileSync("import", ["-window", "root", "-depth", "8", "ppm:-"], {
    env: { ...process.env, DISPLAY: app.display },
    maxBuffer: 64 << 20,
  });
  // "P6", width, height, maximum, each ended by one white-space byte, then RGB bytes.
  const header = ppm
    .subarray(0, 64)
    .toString("latin1")
    .match(/^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/);
  if (!header || header[3] !== "255") throw new Error("import gave no 8-bit PPM");
  const [width, height] = [Number(header[1]), Number(header[2])];
  const pixels = ppm.subarray(header[0].length);
  const colours = new Set();
  const x0 = Math.max(0, rect.x);
  const y0 = Math.max(0, rect.y);
  for (let y = y0; y < Math.min(height, rect.y + rect.height); y++) {
    for (let x = x0; x < Math.min(width, rect.x + rect.width); x++) {
      const at = (y * width + x) * 3;
      colours.add((pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2]);
    }
  }
  return colours.size;
}

// A page's window on the screen, as the page sees it.
export const windowRect = (page) =>
  page.evaluate(() => ({
    x: window.screenX,
    y: window.screenY,
    width: window.outerWidth,
    height: window.outerHeight,
  }));

// The tray icon's window: the small top-level window named "YUT" embedded in the tray.
export function trayIcon(app) {
  const ids = xdotool(app, "search", "--name", "").split("\n").filter(Boolean);
  for (const id of ids) {
    if (xdotool(app, "getwindowname", id) !== "YUT") continue;
    const text = xdotool(app, "getwindowgeometry", "--shell", id);
    const g = Object.fromEntries(text.split("\n").map((line) => line.split("=")));
    const [x, y, width, height] = [g.X, g.Y, g.WIDTH, g.HEIGHT].map(Number);
    if (width >= 8 && width < 64 && height >= 8 && height < 64 && y > 0)
      return { x, y, width, height };
  }
  return undefined;
}

// Clicks the enabled button or link whose accessible name is `name` (or starts with it, for the
// rail's rows that carry a status), inside the open dialog when `inDialog`, else inside `within`;
// waits until there is one.
export function press(page, name, { inDialog = false, within = "body", prefix = false } = {}) {
  return waitFor(`the button "${name}"`, () =>
    page.evaluate(
      (name, scope, prefix) => {
        const found = [
          ...(document.querySelector(scope)?.querySelectorAll("button, a") ?? []),
        ].find((element) => {
          const label = (element.getAttribute("aria-label") ?? element.textContent).trim();
          return !element.disabled && (prefix ? label.startsWith(name) : label === name);
        });
        found?.click();
        return found !== undefined;
      },
      name,
      inDialog ? '[role="dialog"]' : within,
      prefix,
    ),
  );
}

export const bodyText = (page) => page.evaluate(() => document.body.innerText);

// Waits until the page's text holds the needle (or, with `present` false, no longer does).
export function waitText(page, needle, present = true) {
  return waitFor(`${present ? "" : "no "}"${needle}" on the page`, async () =>
    (await bodyText(page)).includes(needle) === present ? true : undefined,
  );
}

export { sleep, waitFor };
