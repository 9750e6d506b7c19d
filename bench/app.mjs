// The running application beside its references, each pair measured in interleaved rounds of one
// run (medians):
//   - a page's invoke("yut") round trip beside the spawn floor of the same installed companion
//     (posix_spawn + read + waitpid, bench/spawn_floor.cpp);
//   - "yut_stream" lines reaching a page listener beside the same output through one "yut" call;
//   - start to the agent list (a data folder used before, so warm), the memory of the whole
//     process tree (PSS) and its idle CPU over 10 s with both pages loaded, beside a minimal Qt
//     WebEngine window (bench/baseline_webview.cpp): its first paint, memory and idle CPU. The
//     same window showing the least React page (bench/react-page) gives the floor that the
//     front end's framework alone sets: its list's time and memory beside the empty page's.
//   - during a wait (the loading screen's spinner), the CPU of 10 s and a click's way to the page's
//     handler, beside the minimal window showing a CSS spinner of the same size.
// Usage: node bench/app.mjs <build folder> [--json] [--rounds=N] [--only=calls|start|wait]
import { execFileSync, spawn } from "node:child_process";
import {
  chmodSync,
  copyFileSync,
  cpSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { gzipSync } from "node:zlib";
import { createRequire } from "node:module";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { basename, join, resolve, dirname } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const require = createRequire(join(root, "tests/e2e/package.json"));
const puppeteer = require("puppeteer-core");

const args = process.argv.slice(2);
const build = resolve(
  args.find((a) => !a.startsWith("--")) ?? join(root, "build"),
);
const json = args.includes("--json");
const roundsArg = args.find((a) => a.startsWith("--rounds="));
const rounds = roundsArg ? Math.max(1, Number(roundsArg.slice(9))) : 5;
// The front end the measured executable carries (another build's with YUT_BENCH_UI_DIST).
const uiDist = resolve(process.env.YUT_BENCH_UI_DIST ?? join(root, "ui/dist"));
const settleMs = 3000;
const idleMs = 10000;
const streamLines = 20000;
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const log = (text) => process.stderr.write(`${text}\n`);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// One row of the table: the figure, its reference, both figures, the ratio of ours to the
// reference, the number of rounds, and anything the row adds.
const row = (
  figure,
  reference,
  unit,
  [referenceValue, oursValue],
  ratio,
  rounds,
  extra = {},
) => ({
  ...{ figure, reference, unit, referenceValue, oursValue, ratio, rounds },
  ...extra,
});

function freePort() {
  return new Promise((ok) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => ok(port));
    });
  });
}

async function display() {
  const server = spawn(
    "Xvfb",
    ["-displayfd", "3", "-screen", "0", "1440x900x24", "-nolisten", "tcp"],
    { stdio: ["ignore", "ignore", "ignore", "pipe"] },
  );
  const name = await new Promise((ok) => {
    let text = "";
    server.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) ok(`:${text.trim()}`);
    });
  });
  return { name, stop: () => server.kill("SIGTERM") };
}

// Every process whose ancestry leads to `pid`, with `pid`.
function tree(pid) {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      parents.set(
        Number(entry),
        Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]),
      );
    } catch {}
  }
  const out = [pid];
  for (let i = 0; i < out.length; i++) {
    for (const [child, parent] of parents)
      if (parent === out[i]) out.push(child);
  }
  return out;
}

function pssMiB(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      total += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)[1]);
    } catch {}
  }
  return total / 1024;
}

// CPU time of the processes' threads, in milliseconds, by thread: the scheduler's own count in
// nanoseconds (/proc/PID/task/TID/schedstat), since the 10 ms clock ticks of /proc/PID/stat round
// a quiet process to 0 or 10.
function cpuByThread(pids) {
  const times = new Map();
  for (const pid of pids) {
    try {
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        try {
          const ns = readFileSync(`/proc/${pid}/task/${tid}/schedstat`, "utf8");
          times.set(`${pid}/${tid}`, Number(ns.split(" ")[0]) / 1e6);
        } catch {}
      }
    } catch {}
  }
  return times;
}

// The CPU time spent between two readings: every thread's growth, a new thread's whole time. A
// thread that ended in between takes its time with it.
function cpuBetween(before, after) {
  let ms = 0;
  for (const [thread, now] of after) ms += now - (before.get(thread) ?? 0);
  return ms;
}

const scratch = [];
function scratchFolder(prefix) {
  scratch.push(mkdtempSync(join(tmpdir(), prefix)));
  return scratch.at(-1);
}

// A copy of the application with `companion` as its shipped program.
function installApp(companion) {
  const dir = scratchFolder("yut-bench-app-");
  mkdirSync(join(dir, "resources"));
  copyFileSync(join(build, "yut-desktop"), join(dir, "yut-desktop"));
  copyFileSync(companion, join(dir, "resources/yut"));
  chmodSync(join(dir, "yut-desktop"), 0o755);
  chmodSync(join(dir, "resources/yut"), 0o755);
  return join(dir, "yut-desktop");
}

// Starts `program` on its own X server with the DevTools protocol on `port`; gives the child, the
// browser and the time it was started.
// Each program keeps its web profile in `profile` (XDG folders of its own): instances that share one
// profile folder wait for each other's locks, and other builds on this machine run the application
// too.
async function start(
  program,
  env,
  profile = scratchFolder("yut-bench-profile-"),
  programArgs = [],
) {
  const screen = await display();
  const port = await freePort();
  const started = Date.now();
  const child = spawn(program, programArgs, {
    env: {
      ...process.env,
      DISPLAY: screen.name,
      XDG_DATA_HOME: join(profile, "data"),
      XDG_CACHE_HOME: join(profile, "cache"),
      XDG_CONFIG_HOME: join(profile, "config"),
      ...env(port),
    },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let stderr = "";
  child.stderr.on("data", (chunk) => (stderr += chunk));
  let browser;
  for (let i = 0; !browser; i++) {
    try {
      browser = await puppeteer.connect({
        browserURL: `http://127.0.0.1:${port}`,
        defaultViewport: null,
      });
    } catch (error) {
      if (i > 500) throw error;
      await sleep(20);
    }
  }
  return {
    child,
    browser,
    started,
    display: screen.name,
    stderr: () => stderr,
    // The DevTools client again, after a measure taken without it.
    async reattach() {
      this.browser = await puppeteer.connect({
        browserURL: `http://127.0.0.1:${port}`,
        defaultViewport: null,
      });
      return this.browser;
    },
    async stop() {
      await this.browser.disconnect().catch(() => {});
      child.kill("SIGTERM");
      await sleep(300);
      child.kill("SIGKILL");
      screen.stop();
    },
  };
}

async function pageWhere(browser, test) {
  for (;;) {
    for (const target of browser.targets().filter((t) => t.type() === "page")) {
      const page = await target.page();
      if (page && (await test(page).catch(() => false))) return page;
    }
    await sleep(20);
  }
}

const label = (name) => (page) =>
  page.evaluate(() => window.__YUT_IPC__?.label).then((l) => l === name);

// The minimal window's page: every page it shows is titled so.
const baselinePage = (page) =>
  page.evaluate(() => document.title === "baseline");

// ---- The page's calls and streams, with a trivial companion ----

async function pageCalls() {
  const companion = join(build, "test-helpers/invoke_yut");
  const home = scratchFolder("yut-bench-home-");
  const app = await start(installApp(companion), (port) => ({
    YUT_HOME: home,
    YUT_DEVTOOLS_PORT: String(port),
  }));
  try {
    const page = await pageWhere(app.browser, label("main"));
    const call = ["desktop", "overview", "--envelope"];
    // The first call waits for the installation; the rest are the measure.
    await page.evaluate(
      (args) => window.__YUT_IPC__.invoke("yut", { args }),
      call,
    );
    const installed = join(home, "app/yut");
    // Each figure is the median of batch means: a page's clock counts in steps of 0.1 ms, too
    // coarse for one call, while a batch of calls is timed as a whole.
    const pageMs = [];
    const floorMs = [];
    const batches = 20;
    const perBatch = 10;
    const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
    for (let b = 0; b < batches; b++) {
      pageMs.push(
        await page.evaluate(
          async (args, count) => {
            const t0 = performance.now();
            for (let i = 0; i < count; i++) {
              await window.__YUT_IPC__.invoke("yut", { args });
            }
            return (performance.now() - t0) / count;
          },
          call,
          perBatch,
        ),
      );
      floorMs.push(
        mean(
          JSON.parse(
            execFileSync(
              join(build, "yut-bench-spawn-floor"),
              [String(perBatch), installed, ...call],
              {
                encoding: "utf8",
              },
            ),
          ),
        ),
      );
    }
    const roundTrip = row(
      `page invoke('yut') round trip, ${batches * perBatch} calls`,
      "the same companion's spawn floor",
      "ms",
      [median(floorMs), median(pageMs)],
      median(pageMs) / median(floorMs),
      batches * perBatch,
      { differenceMs: median(pageMs) - median(floorMs) },
    );

    // Lines to a page listener beside the same output through one call.
    const streamArgs = [
      "desktop",
      "overview",
      `--lines=${streamLines}`,
      "--envelope",
    ];
    const streamMs = [];
    const callMs = [];
    for (let r = 0; r < rounds; r++) {
      streamMs.push(
        await page.evaluate(
          async (args, lines, id) => {
            const ipc = window.__YUT_IPC__;
            let heard = 0;
            let allHeard;
            const done = new Promise((ok) => (allHeard = ok));
            const listener = await ipc.listen(
              "yut://line",
              "any",
              (payload) => {
                if (payload.id === id && ++heard === lines) allHeard();
              },
            );
            const t0 = performance.now();
            await Promise.all([ipc.invoke("yut_stream", { args, id }), done]);
            const ms = performance.now() - t0;
            await ipc.unlisten(listener);
            return ms;
          },
          streamArgs,
          streamLines + 1,
          `bench-${r}`,
        ),
      );
      callMs.push(
        await page.evaluate(async (args) => {
          const t0 = performance.now();
          await window.__YUT_IPC__.invoke("yut", { args });
          return performance.now() - t0;
        }, streamArgs),
      );
    }
    const ratios = streamMs.map((ms, i) => callMs[i] / ms);
    const stream = row(
      "`yut_stream` lines reaching a page listener",
      "the same output through one `yut` call",
      "lines/s",
      [
        ((streamLines + 1) * 1000) / median(callMs),
        ((streamLines + 1) * 1000) / median(streamMs),
      ],
      median(ratios),
      rounds,
    );
    return [roundTrip, stream];
  } finally {
    await app.stop();
  }
}

// ---- Start-up, memory and idle CPU, with the companion double ----

const agentsShown = () =>
  new Promise((ok) => {
    const check = () =>
      document.querySelectorAll(".rail__agents li").length === 11
        ? ok(performance.timeOrigin + performance.now())
        : requestAnimationFrame(check);
    check();
  });

const firstPaint = () =>
  new Promise((ok) => {
    const read = () => {
      const paints = performance.getEntriesByType("paint");
      const paint =
        paints.find((p) => p.name === "first-contentful-paint") ??
        paints.find((p) => p.name === "first-paint");
      const nav = performance.getEntriesByType("navigation")[0];
      ok(performance.timeOrigin + (paint ? paint.startTime : nav.loadEventEnd));
    };
    if (document.readyState === "complete")
      requestAnimationFrame(() => setTimeout(read));
    else
      addEventListener("load", () =>
        requestAnimationFrame(() => setTimeout(read)),
      );
  });

// Memory and idle CPU once the program has settled, without the DevTools client attached.
async function settleAndWatch(app) {
  await app.browser.disconnect();
  await sleep(settleMs);
  const pids = tree(app.child.pid);
  const before = cpuByThread(pids);
  await sleep(idleMs);
  const after = cpuByThread(tree(app.child.pid));
  // The next 10 s: what stays once the pages' after-load work is done (timers, animations, polling).
  await sleep(idleMs);
  const steady = cpuByThread(tree(app.child.pid));
  return {
    pssMiB: pssMiB(tree(app.child.pid)),
    idleCpuMs: cpuBetween(before, after),
    steadyCpuMs: cpuBetween(after, steady),
    processes: pids.length,
  };
}

// The companion's "desktop overview" runs during the first seconds, as the shell logs them.
function overviewRuns(stderr) {
  return stderr
    .split("\n")
    .filter(
      (line) =>
        line.includes('"yut.call"') &&
        line.includes('"operation":["desktop","overview"]'),
    ).length;
}

// The scripts the main page has parsed (its first screen, once the agent list shows), as the
// DevTools protocol reports them: their files in the built front end, with their sizes as shipped
// and gzip-compressed.
async function scriptsOf(page) {
  const session = await page.target().createCDPSession();
  const urls = new Set();
  session.on("Debugger.scriptParsed", (event) => urls.add(event.url));
  await session.send("Debugger.enable");
  await sleep(200);
  await session.send("Debugger.disable");
  await session.detach();
  // The entry, whether or not the protocol still lists it.
  for (const src of await page.evaluate(() =>
    [...document.scripts].map((s) => s.src),
  )) {
    urls.add(src);
  }
  const files = [...urls]
    .filter((url) => /^app:.*\.m?js$/.test(url))
    .map((url) => join(uiDist, new URL(url).pathname));
  const bytes = files.reduce((sum, file) => sum + statSync(file).size, 0);
  const gzip = files.reduce(
    (sum, file) => sum + gzipSync(readFileSync(file)).length,
    0,
  );
  return { files: files.map((f) => basename(f)), bytes, gzip };
}
let firstScreen;

// The companion double the build ships, else the one the double's own build made.
const doubleOfCompanion = () =>
  existsSync(join(build, "resources/yut"))
    ? join(build, "resources/yut")
    : join(root, "tools/yut-sim/dist/yut-sim");

// Of interleaved rounds ({app: [...], baseline: [...]}): the median of a figure on one side, and
// the median of the rounds' ratios of ours to the reference.
const summaries = (results) => [
  (side, key) => median(results[side].map((r) => r[key])),
  (key) => median(results.app.map((r, i) => r[key] / results.baseline[i][key])),
];

// The least React page, built once per run with the front end's own Vite and React.
async function reactPage() {
  const ui = createRequire(join(root, "ui/package.json"));
  const { build: viteBuild } = await import(
    pathToFileURL(ui.resolve("vite")).href
  );
  const outDir = scratchFolder("yut-bench-react-page-");
  await viteBuild({
    root: join(root, "bench/react-page"),
    base: "./",
    logLevel: "silent",
    configFile: false,
    resolve: {
      alias: {
        "react-dom/client": ui.resolve("react-dom/client"),
        react: ui.resolve("react"),
      },
    },
    build: { outDir, target: "chrome102", modulePreload: { polyfill: false } },
  });
  return join(outDir, "index.html");
}

const baselineEnv = (port) => ({
  QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
  ...(process.getuid?.() === 0 ? { QTWEBENGINE_DISABLE_SANDBOX: "1" } : {}),
});

// The minimal window showing the page of `pageArgs` (none: the empty page): the time from its
// start until `until` resolves in the page, then its memory and idle CPU.
async function baselineStart(pageArgs, until) {
  const base = await start(
    join(build, "yut-bench-baseline"),
    baselineEnv,
    undefined,
    pageArgs,
  );
  try {
    const page = await pageWhere(base.browser, baselinePage);
    const at = await page.evaluate(until);
    return { startMs: at - base.started, ...(await settleAndWatch(base)) };
  } finally {
    await base.stop();
  }
}

async function startRounds() {
  const program = installApp(doubleOfCompanion());
  const appEnv = (home) => (port) => ({
    YUT_HOME: home,
    YUT_DEVTOOLS_PORT: String(port),
    YUT_SIM_TIME_SCALE: "0",
    YUT_LANG: "en",
  });
  // A data folder used once before: the program installed, the double's state seeded, the
  // overview remembered. Every round starts from a copy of it.
  const warm = scratchFolder("yut-bench-warm-");
  const warmProfile = scratchFolder("yut-bench-warm-profile-");
  {
    const app = await start(program, appEnv(warm), warmProfile);
    const page = await pageWhere(app.browser, label("main"));
    await page.evaluate(agentsShown);
    await sleep(1500);
    await app.stop();
  }
  const floorPage = await reactPage();
  const results = { app: [], baseline: [], floor: [] };
  for (let r = 0; r < rounds; r++) {
    results.floor.push(await baselineStart([floorPage], agentsShown));
    results.baseline.push(await baselineStart([], firstPaint));
    {
      const home = scratchFolder("yut-bench-home-");
      // The files keep their times: the installation's stamp knows the program by its size and
      // time, and a copy that lost them would be probed again as if it were new.
      cpSync(warm, home, { recursive: true, preserveTimestamps: true });
      const profile = scratchFolder("yut-bench-profile-");
      cpSync(warmProfile, profile, {
        recursive: true,
        preserveTimestamps: true,
      });
      const app = await start(program, appEnv(home), profile);
      try {
        const page = await pageWhere(app.browser, label("main"));
        const shown = await page.evaluate(agentsShown);
        if (r === 0) firstScreen = await scriptsOf(page);
        const painted = await page.evaluate(firstPaint);
        await pageWhere(app.browser, label("popover"));
        const watched = await settleAndWatch(app);
        results.app.push({
          startMs: shown - app.started,
          paintMs: painted - app.started,
          overviewRuns: overviewRuns(app.stderr()),
          ...watched,
        });
      } finally {
        await app.stop();
      }
    }
    log(
      `start-up round ${r + 1}/${rounds}: ${JSON.stringify({ app: results.app.at(-1), reactPage: results.floor.at(-1) })}`,
    );
  }
  const [of, ratioOf] = summaries(results);
  return [
    row(
      "start to the agent list (warm)",
      "a minimal Qt WebEngine window's first paint",
      "ms",
      [of("baseline", "startMs"), of("app", "startMs")],
      ratioOf("startMs"),
      rounds,
      {
        reactPage: {
          startMs: of("floor", "startMs"),
          ratio: median(
            results.floor.map(
              (f, i) => f.startMs / results.baseline[i].startMs,
            ),
          ),
          differenceMiB: of("floor", "pssMiB") - of("baseline", "pssMiB"),
        },
        firstPaintMs: of("app", "paintMs"),
        overviewRunsAtStart: of("app", "overviewRuns"),
        firstScreenScript: firstScreen,
      },
    ),
    row(
      "memory of the whole process tree (PSS)",
      "the minimal window",
      "MiB",
      [of("baseline", "pssMiB"), of("app", "pssMiB")],
      ratioOf("pssMiB"),
      rounds,
      { differenceMiB: of("app", "pssMiB") - of("baseline", "pssMiB") },
    ),
    // The first 10 s hold work done once after a load (the web engine's collection of what the
    // start-up left, the start's update check); the next 10 s show what wakes a page at rest.
    ...[
      ["idle CPU, 10 s with both windows loaded", "idleCpuMs"],
      ["idle CPU, the next 10 s", "steadyCpuMs"],
    ].map(([figure, key]) =>
      row(
        figure,
        "the minimal window",
        "ms",
        [of("baseline", key), of("app", key)],
        // Against at least 10 ms, so that noise around zero does not make the ratio.
        of("app", key) / Math.max(of("baseline", key), 10),
        rounds,
      ),
    ),
  ];
}

// ---- A wait: a spinner turning, and a click during it, with the companion double ----

// The main window's loading screen while "desktop overview" stays silent (a data folder never used,
// so no remembered overview to show), beside the minimal window showing the kit's own spinner at
// the same size.
const waitSpinner = ".screen__waiting .spinner";
const clicks = 9;

function spinnerPage() {
  const rules = readFileSync(
    join(root, "ui/src/styles/kit/spinner.css"),
    "utf8",
  );
  const file = join(scratchFolder("yut-bench-spinner-"), "spinner.html");
  writeFileSync(
    file,
    "<!doctype html><html><head><title>baseline</title><style>" +
      "* { box-sizing: border-box; } body { margin: 0; height: 100vh; display: flex; " +
      "align-items: center; justify-content: center; color: #6b7280; }\n" +
      `${rules}</style></head><body><span class="spinner spinner--large"></span></body></html>`,
  );
  return file;
}

// On one program showing its spinner: the CPU of the process tree over 10 s (without the DevTools
// client), then real clicks on the X server and the time each takes to reach the page's handler.
async function duringTheWait(app, findPage, spinner) {
  let page = await pageWhere(app.browser, findPage);
  await page.waitForFunction(
    (selector) => document.querySelector(selector)?.offsetWidth > 0,
    { timeout: 60000 },
    spinner,
  );
  const { size, x, y } = await page.evaluate((selector) => {
    window.__handled = [];
    document.addEventListener(
      "click",
      () => window.__handled.push(performance.timeOrigin + performance.now()),
      true,
    );
    // Below the spinner, away from a title bar that moves the window.
    return {
      size: document.querySelector(selector).offsetWidth,
      x: Math.round(screenX + innerWidth / 2),
      y: Math.round(screenY + innerHeight * 0.75),
    };
  }, spinner);
  await app.browser.disconnect();
  await sleep(1000);
  const before = cpuByThread(tree(app.child.pid));
  await sleep(idleMs);
  const cpuMs = cpuBetween(before, cpuByThread(tree(app.child.pid)));

  const x11 = { env: { ...process.env, DISPLAY: app.display } };
  execFileSync("xdotool", ["mousemove", "--sync", String(x), String(y)], x11);
  const sent = [];
  for (let i = 0; i < clicks; i++) {
    sent.push(performance.timeOrigin + performance.now());
    execFileSync("xdotool", ["click", "1"], x11);
    await sleep(250);
  }
  page = await pageWhere(await app.reattach(), findPage);
  const handled = await page.waitForFunction(
    (count) => window.__handled.length >= count && window.__handled,
    { timeout: 60000 },
    clicks,
  );
  const clickMs = (await handled.jsonValue()).map((at, i) => at - sent[i]);
  const waiting = await page.evaluate(
    (selector) => document.querySelector(selector) !== null,
    spinner,
  );
  if (!waiting) throw new Error("the wait ended before its measure did");
  return { cpuMs, clickMs: median(clickMs), spinnerPx: size };
}

async function waitRounds() {
  const program = installApp(doubleOfCompanion());
  const page = spinnerPage();
  const results = { app: [], baseline: [] };
  for (let r = 0; r < rounds; r++) {
    const base = await start(
      join(build, "yut-bench-baseline"),
      baselineEnv,
      undefined,
      [page],
    );
    try {
      results.baseline.push(
        await duringTheWait(base, baselinePage, ".spinner"),
      );
    } finally {
      await base.stop();
    }
    const home = scratchFolder("yut-bench-home-");
    const app = await start(program, (port) => ({
      YUT_HOME: home,
      YUT_DEVTOOLS_PORT: String(port),
      YUT_LANG: "en",
      YUT_SIM_FAULT: "stall:60",
      YUT_SIM_FAULT_COMMAND: "desktop overview",
    }));
    try {
      results.app.push(await duringTheWait(app, label("main"), waitSpinner));
    } finally {
      await app.stop();
    }
    log(
      `wait round ${r + 1}/${rounds}: ${JSON.stringify({ baseline: results.baseline.at(-1), app: results.app.at(-1) })}`,
    );
  }
  const [of, ratioOf] = summaries(results);
  const [ours, reference] = [
    of("app", "spinnerPx"),
    of("baseline", "spinnerPx"),
  ];
  if (ours !== reference)
    throw new Error(`the spinners differ: ${ours} against ${reference} px`);
  return [
    row(
      "CPU, 10 s with a spinner turning",
      "the minimal window with a CSS spinner of the same size",
      "ms",
      [of("baseline", "cpuMs"), of("app", "cpuMs")],
      ratioOf("cpuMs"),
      rounds,
    ),
    row(
      "click during a wait to the page's handler",
      "the minimal window, the same click",
      "ms",
      [of("baseline", "clickMs"), of("app", "clickMs")],
      ratioOf("clickMs"),
      rounds,
      { clicksPerRound: clicks },
    ),
  ];
}

for (const program of [
  "yut-desktop",
  "yut-bench-baseline",
  "yut-bench-spawn-floor",
]) {
  if (!existsSync(join(build, program))) {
    log(`missing ${join(build, program)}: run make build`);
    process.exit(1);
  }
}
try {
  const only = args.find((a) => a.startsWith("--only="))?.slice(7);
  const rows = [];
  for (const [part, measure] of [
    ["calls", pageCalls],
    ["start", startRounds],
    ["wait", waitRounds],
  ]) {
    if (only === undefined || only === part) rows.push(...(await measure()));
  }
  for (const r of rows) {
    if (json) console.log(JSON.stringify(r));
    else
      console.log(
        `${r.figure}\n  reference (${r.reference}): ${r.referenceValue.toFixed(2)} ${r.unit}\n` +
          `  ours: ${r.oursValue.toFixed(2)} ${r.unit}\n  ratio: ${r.ratio.toFixed(3)} (${r.rounds} rounds, medians)`,
      );
  }
} finally {
  for (const folder of scratch)
    rmSync(folder, { recursive: true, force: true });
}
