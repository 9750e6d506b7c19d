// Click to refreshed page for a connect on the agent page, over the double with no simulated
// waits: the time beyond the companion program's own runs (connect and the overview after it).
// Usage: node bench/agent-connect.mjs [rounds]   (after `make desktop companion`)
// Each round clicks "Connect to YutAI" on Kilo Code and stops the clock when the page shows it
// connected with its toast; the runs' own times come from the shell's "yut.call" records.
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
process.env.YUT_E2E_APP ??= join(root, "build/yut-desktop");
process.env.YUT_E2E_COMPANION ??= join(root, "tools/yut-sim/dist/yut-sim");
const { launch, waitFor } = await import(join(root, "tests/e2e/app.js"));

const rounds = Number(process.argv[2] ?? 10);

/** The "yut.call" records the shell wrote to its standard error so far. */
function runs(app) {
  return app
    .stderr()
    .split("\n")
    .filter((line) => line.includes('"what":"yut.call"'))
    .map((line) => JSON.parse(line.slice(line.indexOf("{"))));
}

const app = await launch({ env: { YUT_SIM_TIME_SCALE: "0" } });
const main = app.pages.main;
const beyond = [];
const totals = [];
const bridge = [];
try {
  await main.setViewport({ width: 1040, height: 700 });
  await waitFor("the rail", () =>
    main.evaluate(() => document.body.innerText.includes("Kilo Code")),
  );
  await main.evaluate(() =>
    [...document.querySelectorAll(".rail .nav-row")]
      .find((row) => row.textContent.includes("Kilo Code"))
      .click(),
  );
  for (let round = 0; round < rounds; round += 1) {
    // Back to not connected, outside the measurement.
    await app.pages.main.evaluate(() => {
      for (const button of document.querySelectorAll(".toast .icon-button"))
        button.click();
    });
    await waitFor("the more menu", () =>
      main.evaluate(() => {
        const more = document.querySelector(
          '.pane__header [aria-label="More actions"]',
        );
        more?.click();
        const item = [...document.querySelectorAll("[role=menuitem]")].find(
          (one) => one.textContent.includes("Disconnect"),
        );
        item?.click();
        return item !== undefined;
      }),
    );
    await waitFor("the connect strip", () =>
      main.evaluate(() =>
        [...document.querySelectorAll(".banner button")].some(
          (button) =>
            button.textContent.includes("Connect to YutAI") && !button.disabled,
        ),
      ),
    );
    await main.evaluate(() => {
      for (const button of document.querySelectorAll(".toast .icon-button"))
        button.click();
    });
    const before = runs(app).length;
    const elapsed = await main.evaluate(
      () =>
        new Promise((done) => {
          const button = [...document.querySelectorAll(".banner button")].find(
            (one) => one.textContent.includes("Connect to YutAI"),
          );
          const started = performance.now();
          const observer = new MutationObserver(() => {
            const toasts = document.querySelector(".toasts")?.textContent ?? "";
            const chip =
              document.querySelector(".pane__header .state-chip")
                ?.textContent ?? "";
            if (
              toasts.includes("is connected to YutAI") &&
              chip.includes("Connected")
            ) {
              observer.disconnect();
              done(performance.now() - started);
            }
          });
          observer.observe(document.body, {
            subtree: true,
            childList: true,
            characterData: true,
          });
          button.click();
        }),
    );
    // The runs on the click's path: the connect, then the overview refresh it waits for (the
    // sessions and configuration reloads that follow run beside the page, not before it).
    const after = runs(app).slice(before);
    const operation = (record) => record.detail?.operation?.join(" ");
    const connect = after.find(
      (record) => operation(record) === "desktop connect",
    );
    const overview = after.find(
      (record) => operation(record) === "desktop overview",
    );
    const own =
      (connect?.detail.milliseconds ?? 0) +
      (overview?.detail.milliseconds ?? 0);
    totals.push(elapsed);
    beyond.push(elapsed - own);
  }
  // What one run costs the page beyond the run itself: the shell's bridge both ways and its checks.
  for (let round = 0; round < rounds; round += 1) {
    const before = runs(app).length;
    const elapsed = await main.evaluate(async () => {
      const started = performance.now();
      await window.__YUT_IPC__.invoke("yut", {
        args: ["desktop", "overview"],
        lang: "en",
      });
      return performance.now() - started;
    });
    const record = runs(app)
      .slice(before)
      .find((one) => one.detail?.operation?.join(" ") === "desktop overview");
    bridge.push(elapsed - (record?.detail.milliseconds ?? 0));
  }
} finally {
  await app.close();
}

const median = (values) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const fmt = (value) => `${value.toFixed(1)} ms`;
console.log(`connect, ${rounds} rounds (double with no waits):`);
console.log(
  `  click to refreshed page: median ${fmt(median(totals))}, max ${fmt(Math.max(...totals))}`,
);
console.log(
  `  beyond the companion runs: median ${fmt(median(beyond))}, max ${fmt(Math.max(...beyond))}`,
);
console.log(
  `  of which the bridge, per run (two runs on the path): median ${fmt(median(bridge))}`,
);
