// End-to-end: the shell's updater against a release server of our own on 127.0.0.1 (HTTPS with a
// certificate of the test authority, releases signed by tools/release). The shell's test variant
// trusts that authority and key; the release executable trusts neither.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import {
  createReadStream,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  renameSync,
  rmSync,
  statSync,
  writeFileSync,
  copyFileSync,
  chmodSync,
} from "node:fs";
import { createServer } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  artifacts,
  companion,
  invoke,
  launch,
  press,
  root,
  sleep,
  waitFor,
  waitText,
} from "./app.js";

const variant = process.env.YUT_E2E_UPDATE_APP ?? join(root, "build/yut-desktop-update-test");
const trust = process.env.YUT_E2E_UPDATE_KEYS ?? join(root, "build/update-test");
const releaseTool = join(root, "tools/release");

// Every file under `folder` with the hash of its bytes (a link: its target).
function snapshot(folder, prefix = "") {
  const out = {};
  for (const name of readdirSync(join(folder, prefix)).sort()) {
    const path = join(prefix, name);
    const info = statSync(join(folder, path), { throwIfNoEntry: false });
    if (info?.isDirectory()) Object.assign(out, snapshot(folder, path));
    else
      out[path] = createHash("sha256")
        .update(readFileSync(join(folder, path)))
        .digest("hex");
  }
  return out;
}

// A release server: files of `site` by path, the packages paced so the download takes a while.
async function startServer(work) {
  const ext = join(work, "server.ext");
  writeFileSync(ext, "subjectAltName=IP:127.0.0.1\n");
  const run = (...args) => execFileSync("openssl", args, { cwd: work, stdio: "ignore" });
  run(
    "req",
    "-newkey",
    "ec",
    "-pkeyopt",
    "ec_paramgen_curve:prime256v1",
    "-nodes",
    "-keyout",
    "server.key",
    "-subj",
    "/CN=127.0.0.1",
    "-out",
    "server.csr",
  );
  run(
    "x509",
    "-req",
    "-in",
    "server.csr",
    "-CA",
    join(trust, "ca.pem"),
    "-CAkey",
    join(trust, "ca.key"),
    "-set_serial",
    String(Date.now()),
    "-days",
    "1",
    "-extfile",
    ext,
    "-out",
    "server.pem",
  );
  const site = join(work, "site");
  const requests = [];
  const state = { silent: false }; // true: requests get no answer at all
  const server = createServer(
    { key: readFileSync(join(work, "server.key")), cert: readFileSync(join(work, "server.pem")) },
    (request, response) => {
      requests.push(request.url);
      if (state.silent) return;
      const file = join(site, request.url);
      const info = request.url.includes("..")
        ? undefined
        : statSync(file, { throwIfNoEntry: false });
      if (!info?.isFile()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "Content-Length": info.size });
      const stream = createReadStream(file, { highWaterMark: 16 * 1024 });
      stream.on("data", (chunk) => {
        stream.pause();
        response.write(chunk);
        setTimeout(() => stream.resume(), 8);
      });
      stream.on("end", () => response.end());
    },
  );
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  return { server, site, requests, state, port: server.address().port };
}

// A release of the test variant (with a marker file of its own) signed with `key`.
function publish(work, served, version, key) {
  const folder = join(work, `app-${version}`);
  mkdirSync(join(folder, "resources"), { recursive: true });
  copyFileSync(variant, join(folder, "yut-desktop"));
  chmodSync(join(folder, "yut-desktop"), 0o755);
  copyFileSync(companion, join(folder, "resources/yut"));
  chmodSync(join(folder, "resources/yut"), 0o755);
  writeFileSync(join(folder, "resources/release.txt"), `release ${version}\n`);
  const notes = join(work, "notes.md");
  writeFileSync(notes, `## English\nVersion ${version}.\n## 中文\n版本 ${version}。\n`);
  const out = join(served.site, "packages");
  execFileSync(
    releaseTool,
    [
      "--version",
      version,
      "--app",
      folder,
      "--secret-key",
      key,
      "--notes-file",
      notes,
      "--base-url",
      `https://127.0.0.1:${served.port}/packages/`,
      "--out",
      out,
    ],
    { stdio: "ignore" },
  );
  mkdirSync(join(served.site, "desktop/alpha"), { recursive: true });
  renameSync(join(out, "latest.json"), join(served.site, "desktop/alpha/latest.json"));
  return join(out, `yut-desktop-${version}-linux-x86_64.tar.gz`);
}

// Collects the main page's download events.
async function recordProgress(page) {
  await page.evaluate(async () => {
    window.__updateEvents = [];
    await window.__YUT_IPC__.listen("yut://update-progress", "main", (event) =>
      window.__updateEvents.push(event),
    );
  });
}

// The running instances of the executable in `folder` (a relaunch is not our child).
function instances(folder) {
  const program = join(folder, "yut-desktop");
  return readdirSync("/proc")
    .filter((entry) => /^\d+$/.test(entry))
    .filter((pid) => {
      try {
        return readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0] === program;
      } catch {
        return false;
      }
    })
    .map(Number);
}

// Asks for Reopen with `trigger`; this instance must end with 0 and the program in the swapped
// folder start. Gives the new instance's process id.
async function reopen(app, trigger) {
  const before = app.child.pid;
  // The answer may not arrive: the page goes with the process.
  const reply = await Promise.race([trigger().catch(() => null), app.exited.then(() => null)]);
  assert.notEqual(reply?.ok, false, JSON.stringify(reply));
  const ended = await Promise.race([app.exited, sleep(20000).then(() => "still running")]);
  assert.deepEqual(ended, { code: 0, signal: null });
  const [pid] = await waitFor("the reopened instance", async () => {
    const found = instances(app.appDir).filter((other) => other !== before);
    return found.length ? found : undefined;
  });
  return pid;
}

describe("the updater", () => {
  let work;
  let served;
  before(async () => {
    work = mkdtempSync(join(tmpdir(), "yut-e2e-update-"));
    served = await startServer(work);
  });
  after(() => {
    served?.server.close();
    if (work) rmSync(work, { recursive: true, force: true });
  });

  // Runs `body` with the shell's test variant asking our release server; ends every instance.
  async function withApp(body) {
    const app = await launch({
      program: variant,
      env: { YUT_TEST_RELEASE_PORT: String(served.port) },
    });
    const reopened = [];
    try {
      await body(app, (pid) => reopened.push(pid));
    } finally {
      for (const pid of reopened) process.kill(pid, "SIGKILL");
      await sleep(200);
      await app.close();
    }
  }

  test("finds a signed release, installs it with progress, and Reopen starts it", async () => {
    const packageFile = publish(work, served, "0.99.0", join(trust, "release.key"));
    await withApp(async (app, reopened) => {
      const main = app.pages.main;
      const found = await invoke(main, "updater.check", { timeoutMs: 30000 });
      assert.equal(found.ok, true, String(found.value));
      assert.equal(found.value.version, "0.99.0");
      assert.match(found.value.notes, /^## English\nVersion 0\.99\.0\./);
      assert.ok(served.requests.includes("/desktop/alpha/latest.json"));

      await recordProgress(main);
      const installed = await invoke(main, "updater.install", { id: found.value.id });
      assert.deepEqual(installed, { ok: true, value: null });
      const events = await main.evaluate(() => window.__updateEvents);
      const size = statSync(packageFile).size;
      assert.deepEqual(events[0], { id: found.value.id, event: "Started", contentLength: size });
      assert.equal(events.at(-1).event, "Finished");
      const progress = events.slice(1, -1);
      assert.ok(
        progress.length > 1,
        `progress is reported as the package arrives: ${JSON.stringify(events)}`,
      );
      assert.ok(progress.every((e) => e.event === "Progress"));
      assert.equal(
        progress.reduce((sum, e) => sum + e.chunkLength, 0),
        size,
      );

      // The folder now holds the release, and nothing was left beside it.
      assert.equal(
        readFileSync(join(app.appDir, "resources/release.txt"), "utf8"),
        "release 0.99.0\n",
      );
      assert.ok(readFileSync(join(app.appDir, "icons/32x32.png")).length > 0);
      assert.deepEqual(readdirSync(app.base).sort(), ["app", "home", "user"]);
      assert.ok(
        app.log().some((r) => r.what === "update.install" && r.result === "ok"),
        JSON.stringify(app.log()),
      );

      const pid = await reopen(app, () => invoke(main, "process.relaunch", {}));
      reopened(pid);
      assert.equal(readlinkSync(`/proc/${pid}/exe`), join(app.appDir, "yut-desktop"));
      // It runs set-up again: a second start of file watching in the same log.
      await waitFor("the reopened instance's set-up", async () =>
        app.log().filter((r) => r.what === "watch.start").length === 2 ? true : undefined,
      );
      assert.equal(instances(app.appDir).length, 1);
    });
  });

  test("a release signed by another key fails and leaves the folder as it was; a silent server fails the check", async () => {
    const other = join(work, "other");
    execFileSync("minisign", ["-G", "-W", "-p", `${other}.pub`, "-s", `${other}.key`], {
      stdio: "ignore",
    });
    publish(work, served, "0.99.1", `${other}.key`);
    await withApp(async (app) => {
      const main = app.pages.main;
      const before = snapshot(app.appDir);
      const found = await invoke(main, "updater.check", { timeoutMs: 30000 });
      assert.equal(found.ok, true, String(found.value));
      assert.equal(found.value.version, "0.99.1");
      const installed = await invoke(main, "updater.install", { id: found.value.id });
      assert.equal(installed.ok, false);
      assert.match(
        installed.value,
        /^the update was signed with another key \(key id [0-9A-F]{16}; this build trusts [0-9A-F]{16}\)$/,
      );
      assert.deepEqual(snapshot(app.appDir), before);
      assert.deepEqual(readdirSync(app.base).sort(), ["app", "home", "user"]);
      assert.ok(app.log().some((r) => r.what === "update.install" && r.result === "fail"));

      // A server that never answers: the check ends at its limit with the updater's message.
      served.state.silent = true;
      const silent = await invoke(main, "updater.check", { timeoutMs: 2000 });
      served.state.silent = false;
      assert.deepEqual(silent, {
        ok: false,
        value: "the release server did not answer within 2 seconds",
      });
    });
  });

  test("in Settings > About a person checks, installs with the verified package, and reopens", async () => {
    publish(work, served, "0.99.2", join(trust, "release.key"));
    await withApp(async (app, reopened) => {
      const main = app.pages.main;
      await waitText(main, "Installed");
      await press(main, "Settings");
      await press(main, "About");
      await press(main, "Check for updates");
      await waitText(main, "Version 0.99.2 is available.");
      await waitText(main, "Version 0.99.2."); // the English section of the notes
      await press(main, "Download and install");
      await waitText(main, "0.99.2 is installed. Reopen YUT to finish updating.");
      mkdirSync(artifacts, { recursive: true });
      await main.screenshot({ path: join(artifacts, "update-ready.png") });
      assert.equal(
        readFileSync(join(app.appDir, "resources/release.txt"), "utf8"),
        "release 0.99.2\n",
      );
      reopened(await reopen(app, () => press(main, "Reopen")));
    });
  });
});
