// Start-up and memory of yut-desktop beside a minimal Qt WebEngine window, in the same run.
// Usage: node bench/startup.mjs <build folder> [rounds]
// For each round and program: start it on its own X server, attach over the DevTools protocol,
// read the main page's first paint (first-contentful-paint, else first-paint, else the end of its
// load event) on the page's own clock, and, once it has settled, add up the proportional set size
// of the program and every process it started.
import { spawn } from "node:child_process";
import {
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  existsSync,
  copyFileSync,
  mkdirSync,
} from "node:fs";
import { createRequire } from "node:module";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const require = createRequire(join(root, "tests/e2e/package.json"));
const puppeteer = require("puppeteer-core");

const build = resolve(process.argv[2] ?? join(root, "build"));
const rounds = Number(process.argv[3] ?? 5);
const settleMs = 3000;
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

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
    {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    },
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
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      parents.set(Number(entry), ppid);
    } catch {}
  }
  const out = [pid];
  for (let i = 0; i < out.length; i++) {
    for (const [child, parent] of parents)
      if (parent === out[i]) out.push(child);
  }
  return out;
}

function pssKiB(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      total += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)[1]);
    } catch {}
  }
  return total;
}

async function measure(program, env, isMain, ready) {
  const screen = await display();
  const port = await freePort();
  const started = Date.now();
  const child = spawn(program, [], {
    env: { ...process.env, DISPLAY: screen.name, ...env(port) },
    stdio: "ignore",
  });
  try {
    const browserURL = `http://127.0.0.1:${port}`;
    let browser;
    for (let i = 0; !browser; i++) {
      try {
        browser = await puppeteer.connect({
          browserURL,
          defaultViewport: null,
        });
      } catch (error) {
        if (i > 300) throw error;
        await sleep(20);
      }
    }
    let page;
    while (!page) {
      for (const target of browser
        .targets()
        .filter((t) => t.type() === "page")) {
        const candidate = await target.page();
        if (await isMain(candidate).catch(() => false)) page = candidate;
      }
      if (!page) await sleep(20);
    }
    const paintedAt = await page.evaluate(
      () =>
        new Promise((ok) => {
          const read = () => {
            const paints = performance.getEntriesByType("paint");
            const paint =
              paints.find((p) => p.name === "first-contentful-paint") ??
              paints.find((p) => p.name === "first-paint");
            const nav = performance.getEntriesByType("navigation")[0];
            ok(
              performance.timeOrigin +
                (paint ? paint.startTime : nav.loadEventEnd),
            );
          };
          if (document.readyState === "complete")
            requestAnimationFrame(() => setTimeout(read));
          else
            addEventListener("load", () =>
              requestAnimationFrame(() => setTimeout(read)),
            );
        }),
    );
    // From the page's start to the ready screen, on the page's own clock.
    const readyMs = ready ? await page.evaluate(ready) : undefined;
    await browser.disconnect();
    await sleep(settleMs);
    const pids = tree(child.pid);
    return {
      startupMs: paintedAt - started,
      readyMs,
      pssMiB: pssKiB(pids) / 1024,
      processes: pids.length,
    };
  } finally {
    child.kill("SIGTERM");
    await sleep(500);
    child.kill("SIGKILL");
    screen.stop();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// The application as shipped: a copy with the companion program in resources/ beside it.
const scratch = [];
const scratchFolder = (prefix) => {
  scratch.push(mkdtempSync(join(tmpdir(), prefix)));
  return scratch.at(-1);
};
const appDir = scratchFolder("yut-bench-");
mkdirSync(join(appDir, "resources"));
copyFileSync(join(build, "yut-desktop"), join(appDir, "yut-desktop"));
for (const shipped of [
  join(build, "resources/yut"),
  join(root, "tools/yut-sim/dist/yut-sim"),
]) {
  if (existsSync(shipped)) {
    copyFileSync(shipped, join(appDir, "resources/yut"));
    break;
  }
}
spawn("chmod", ["-R", "755", appDir]);
await sleep(200);

const programs = {
  "yut-desktop": {
    path: join(appDir, "yut-desktop"),
    env: (port) => ({
      YUT_HOME: scratchFolder("yut-bench-home-"),
      YUT_DEVTOOLS_PORT: String(port),
      YUT_SIM_TIME_SCALE: "0",
    }),
    isMain: (page) => page.evaluate(() => window.__YUT_IPC__?.label === "main"),
    // The ready screen: the rail lists the double's eleven agents.
    ready: () =>
      new Promise((ok) => {
        const check = () =>
          document.querySelectorAll(".rail__agents li").length === 11
            ? ok(performance.now())
            : requestAnimationFrame(check);
        check();
      }),
  },
  baseline: {
    path: join(build, "yut-bench-baseline"),
    env: (port) => ({
      QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
      ...(process.getuid?.() === 0 ? { QTWEBENGINE_DISABLE_SANDBOX: "1" } : {}),
    }),
    isMain: (page) => page.evaluate(() => document.title === "baseline"),
  },
};

const results = { "yut-desktop": [], baseline: [] };
for (let round = 0; round < rounds; round++) {
  for (const [name, program] of Object.entries(programs)) {
    results[name].push(
      await measure(program.path, program.env, program.isMain, program.ready),
    );
  }
}
for (const folder of scratch) rmSync(folder, { recursive: true, force: true });
const summary = {};
for (const [name, runs] of Object.entries(results)) {
  summary[name] = {
    startupMs: Math.round(median(runs.map((r) => r.startupMs))),
    pssMiB: Math.round(median(runs.map((r) => r.pssMiB))),
    processes: median(runs.map((r) => r.processes)),
    ...(runs[0].readyMs === undefined
      ? {}
      : { readyMs: Math.round(median(runs.map((r) => r.readyMs))) }),
  };
}
console.log(
  `rounds: ${rounds} (medians), memory ${settleMs / 1000} s after the first paint`,
);
console.table(summary);
const ratio = (key) =>
  (summary["yut-desktop"][key] / summary.baseline[key]).toFixed(2);
console.log(`start-up ratio (yut-desktop / baseline): ${ratio("startupMs")}`);
console.log(`memory ratio (yut-desktop / baseline): ${ratio("pssMiB")}`);
