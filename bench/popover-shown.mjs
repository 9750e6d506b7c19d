// From "yut://popover-shown" to the refreshed rows painted, without the companion-program run.
// Usage: node bench/popover-shown.mjs [build folder] [rounds]   (after `make build companion`)
// The real application on its own X server with a notification area; each round changes the
// double's recent projects (so the refresh repaints the rows), waits out the 3-second throttle,
// clicks the tray icon and reads, on the page's own clock, by the page's channel to the shell:
//   before = the overview run asked for - the showing's event arrived,
//   after  = the rows committed - the run's reply arrived, plus the next frame's style and layout,
//   run    = the reply - the request (the companion program and the shell; not page work).
import { readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "..");
const build = resolve(process.argv[2] ?? join(root, "build"));
const rounds = Number(process.argv[3] ?? 10);
process.env.YUT_E2E_APP ??= join(build, "yut-desktop");
process.env.YUT_E2E_COMPANION ??= join(root, "tools/yut-sim/dist/yut-sim");
const { launch, sleep, trayIcon, waitFor, xdotool } =
  await import("../tests/e2e/app.js");

// In the page: timestamps of the channel's traffic and of the first frame after the rows change.
function instrument() {
  const marks = (window.__marks = []);
  const transport = window.qt.webChannelTransport;
  const send = transport.send.bind(transport);
  let overviewCall = null;
  transport.send = (message) => {
    const text = String(message);
    if (
      text.includes('\\"desktop\\",\\"overview\\"') &&
      marks.at(-1)?.event !== undefined
    ) {
      const round = marks.at(-1);
      round.request ??= performance.now();
      overviewCall = text.match(/"(\w+\.\d+)"/)?.[1] ?? null;
    }
    send(message);
  };
  const content = () => document.querySelector(".popover__content");
  // The rows' commit, then the frame's style and layout (not the wait for the frame itself).
  const observer = new MutationObserver(() => {
    const round = marks.at(-1);
    if (round?.reply === undefined || round.commit !== undefined) return;
    round.commit = performance.now();
    requestAnimationFrame(() => {
      const start = performance.now();
      void document.body.offsetHeight;
      round.layout = performance.now() - start;
    });
  });
  const watch = () =>
    observer.observe(content(), {
      subtree: true,
      childList: true,
      characterData: true,
    });
  const wrap = (handler) => (message) => {
    const text = String(message.data);
    const now = performance.now();
    if (text.includes("yut://popover-shown")) marks.push({ event: now });
    const round = marks.at(-1);
    if (
      round &&
      overviewCall &&
      round.reply === undefined &&
      text.includes(overviewCall)
    ) {
      round.reply = now;
    }
    handler(message);
  };
  let current = transport.onmessage;
  Object.defineProperty(transport, "onmessage", {
    get: () => current,
    set: (handler) => (current = wrap(handler)),
  });
  current = wrap(current);
  watch();
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const app = await launch({ tray: true });
try {
  const popover = app.pages.popover;
  const visible = () =>
    popover.evaluate(() => document.visibilityState === "visible");
  const show = async () => {
    const icon = await waitFor("the tray icon", async () => trayIcon(app));
    xdotool(app, "mousemove", "0", "0"); // a synchronous move needs a motion to wait for
    xdotool(
      app,
      "mousemove",
      "--sync",
      String(icon.x + 8),
      String(icon.y + 8),
      "click",
      "1",
    );
    await waitFor("the popover shown", visible);
  };
  const hide = async () => {
    await popover.evaluate(() => window.__YUT_IPC__.invoke("hide_popover", {}));
    await waitFor("the popover hidden", async () => !(await visible()));
    await sleep(300); // the shell ignores a tray click right after the popover lost the focus
  };
  await show();
  await waitFor("the rows", () =>
    popover.evaluate(() => !!document.querySelector(".popover__list")),
  );
  await popover.evaluate(instrument);
  const recents = join(app.home, "recents.json");
  const results = [];
  for (let round = 0; round < rounds; round += 1) {
    await hide();
    const list = JSON.parse(readFileSync(recents, "utf8"));
    // Another newest project each round, so the refreshed rows differ from the shown ones.
    const project = ["notes", "web-console", "shop-api"][round % 3];
    list.unshift({
      agent: "claude-code",
      dir: join(app.home, "sim/projects", project),
      at: Date.now(),
    });
    writeFileSync(recents, JSON.stringify(list));
    await sleep(3200);
    await show();
    const mark = await waitFor("the rows painted", async () => {
      if (process.env.DEBUG)
        console.log(
          JSON.stringify(await popover.evaluate(() => window.__marks)),
        );
      const marks = await popover.evaluate(() => window.__marks);
      const last = marks[round];
      return last?.layout !== undefined ? last : undefined;
    });
    results.push({
      before: mark.request - mark.event,
      after: mark.commit - mark.reply + mark.layout,
      run: mark.reply - mark.request,
    });
  }
  const page = results.map((r) => r.before + r.after);
  console.log("round  before(ms)  after(ms)  page(ms)  companion run(ms)");
  results.forEach((r, i) =>
    console.log(
      [i + 1, r.before, r.after, r.before + r.after, r.run]
        .map((v, j) =>
          j === 0 ? String(v).padEnd(5) : v.toFixed(1).padStart(10),
        )
        .join(" "),
    ),
  );
  console.log(
    `median page work ${median(page).toFixed(1)} ms (goal: under 16 ms)`,
  );
  console.log(
    `median companion run ${median(results.map((r) => r.run)).toFixed(1)} ms`,
  );
} finally {
  await app.close();
}
