// End-to-end: the main window follows what another program does to an agent's configuration file,
// with none of the window's own calls near it. The data folder is named through a link, and Qwen
// Code's folder is made only by its connect, after the page registered its file.
import { after, before, describe, test } from "node:test";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { artifacts, launch, sleep, waitFor, waitText } from "./app.js";

describe("file watching", () => {
  let app;
  let main;
  let linked;
  let home;
  // The companion program run by hand, as from the command line: no call of the window.
  const companion = (...args) =>
    execFileSync(join(app.appDir, "resources/yut"), args, {
      env: { ...process.env, YUT_HOME: home, YUT_SIM_TIME_SCALE: "0" },
    });
  const detail = () => main.evaluate(() => document.querySelector(".detail")?.innerText ?? "");
  const shows = (text) =>
    waitFor(`"${text}" on Qwen Code's page`, async () => (await detail()).includes(text), 5000);

  before(async () => {
    mkdirSync(artifacts, { recursive: true });
    linked = mkdtempSync(join(tmpdir(), "yut-e2e-link-"));
    mkdirSync(join(linked, "real"));
    symlinkSync(join(linked, "real"), join(linked, "link"));
    home = join(linked, "link", "home");
    app = await launch({ env: { YUT_HOME: home } });
    main = app.pages.main;
    await main.setViewport({ width: 1040, height: 700 });
    await waitText(main, "Qwen Code");
    await waitFor("Qwen Code's page", () =>
      main.evaluate(() => {
        const row = [...document.querySelectorAll(".rail .nav-row")].find((element) =>
          element.textContent.includes("Qwen Code"),
        );
        row?.click();
        return row !== undefined && document.querySelector("#detail-name") !== null;
      }),
    );
  });
  after(async () => {
    await app?.close();
    rmSync(linked, { recursive: true, force: true });
  });

  test("a connect and a deletion by another program both reach the page", async () => {
    companion("desktop", "install", "qwen");
    companion("desktop", "connect", "qwen");
    // The files these runs write are what tell the page.
    await shows("Connected");
    // Well past the quiet period that follows the window's own calls (it made none).
    await sleep(2000);
    rmSync(join(home, "sim/agents/qwen/settings.json"));
    await shows("The connection settings have an issue");
    await main.screenshot({ path: join(artifacts, "watch-broken-file.png") });
  });
});
