// The agent page's install log under a flood: 10,000 progress and output events in one second
// into the page of an agent being installed, in headless Chromium over the development harness.
// Reports the frames drawn, the longest frame and the most commits of the page in one frame.
// Usage: node bench/agent-flood.mjs [rounds]   (after `make deps-node`; needs /usr/bin/chromium)
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const require = createRequire(join(root, "tests/e2e/package.json"));
const puppeteer = require("puppeteer-core");
const rounds = Number(process.argv[2] ?? 3);

const out = mkdtempSync(join(tmpdir(), "yut-flood-"));
execFileSync(
  "npx",
  [
    "vite",
    "build",
    "src/main/harness",
    "--config",
    "vite.config.ts",
    "--outDir",
    out,
  ],
  { cwd: join(root, "ui"), stdio: "ignore" },
);
const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  args: [
    "--no-sandbox",
    "--allow-file-access-from-files",
    "--window-size=1040,700",
  ],
});
try {
  for (let round = 0; round < rounds; round += 1) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1040, height: 700 });
    await page.goto(`file://${out}/index.html?bench=flood&agent=grok`);
    await page.waitForSelector("#bench-result", { timeout: 60_000 });
    const result = JSON.parse(
      await page.$eval("#bench-result", (element) => element.textContent),
    );
    console.log(
      `round ${round + 1}: ${result.events} events, ${result.frames} frames, longest frame ` +
        `${result.longestFrameMs} ms, ${result.commits} commits, at most ` +
        `${result.mostCommitsInOneFrame} in one frame; line "${result.line}"`,
    );
    await page.close();
  }
} finally {
  await browser.close();
  rmSync(out, { recursive: true, force: true });
}
