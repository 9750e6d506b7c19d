// The page bridge's script on its own, in a bare context with a stand-in for the web channel.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import vm from "node:vm";
import { root } from "./app.js";

const source = readFileSync(join(root, "src/qt/shim.js"), "utf8");

// A window's channel as the shell keeps it: it outlives the page, so every load connects to the
// same object and receives every answer the shell sends.
function channel() {
  const sent = [];
  const replies = [];
  const events = [];
  const batches = [];
  const heard = [];
  return {
    sent,
    heard,
    reply: (...args) => replies.forEach((handler) => handler(...args)),
    event: (...args) => events.forEach((handler) => handler(...args)),
    events: (batch) => batches.forEach((handler) => handler(batch)),
    shell: {
      invoke: (id, command, args) => sent.push({ id, command, args: JSON.parse(args) }),
      listening: (names, answer) => {
        heard.push(JSON.parse(names));
        sent.push({ listening: JSON.parse(names) });
        answer();
      },
      reply: { connect: (handler) => replies.push(handler) },
      event: { connect: (handler) => events.push(handler) },
      events: { connect: (handler) => batches.push(handler) },
    },
    // A reload: the earlier page's handlers go with it.
    drop: () => {
      replies.length = 0;
      events.length = 0;
      batches.length = 0;
    },
  };
}

// One page load of window `label` over `shell`: its __YUT_IPC__.
function load(label, shell, { ready = true } = {}) {
  const context = { crypto: globalThis.crypto, setTimeout, Promise, Map, JSON, Object, String };
  context.window = context;
  context.QWebChannel = function (transport, done) {
    done({ objects: { shell: shell.shell } });
  };
  if (ready) {
    context.qt = { webChannelTransport: {} };
  }
  const script = source
    .replaceAll("__YUT_WINDOW_LABEL__", JSON.stringify(label))
    .replaceAll("__YUT_CONSOLE_URL__", JSON.stringify("https://console.test"));
  vm.runInNewContext(script, context);
  return { ipc: context.window.__YUT_IPC__, context };
}

test("an answer to a call of the page before a reload does not answer this page's calls", async () => {
  const shell = channel();
  const before = load("popover", shell).ipc;
  before.invoke("yut", { args: ["desktop", "overview"] }).catch(() => {});
  const stale = shell.sent[0].id;
  shell.drop();

  const after = load("popover", shell).ipc;
  const call = after.invoke("yut", { args: ["desktop", "overview"] });
  const fresh = shell.sent[1].id;
  shell.reply(stale, false, '{"kind":"timeout","seconds":60}');
  shell.reply(fresh, true, '{"code":0,"stdout":"fresh","stderr":""}');
  assert.deepEqual(await call, { code: 0, stdout: "fresh", stderr: "" });
});

test("calls made before the channel is ready are sent once it is, in order", async () => {
  const shell = channel();
  const { ipc, context } = load("main", shell, { ready: false });
  const first = ipc.invoke("show_main");
  const second = ipc.invoke("size_popover", { height: 300 });
  assert.equal(shell.sent.length, 0);
  context.qt = { webChannelTransport: {} };
  await new Promise((resolve) => setTimeout(resolve, 30));
  assert.deepEqual(
    shell.sent.map((s) => [s.command, s.args]),
    [
      ["show_main", {}],
      ["size_popover", { height: 300 }],
    ],
  );
  shell.sent.forEach((s) => shell.reply(s.id, true, "null"));
  assert.equal(await first, null);
  assert.equal(await second, null);
});

test("listeners get the payload alone, for their event and window", () => {
  const shell = channel();
  const { ipc } = load("popover", shell);
  const got = [];
  ipc.listen("yut://popover-shown", "any", (payload) => got.push(["any", payload]));
  ipc.listen("yut://popover-shown", "popover", (payload) => got.push(["popover", payload]));
  ipc.listen("yut://popover-shown", "main", (payload) => got.push(["main", payload]));
  ipc.listen("yut://changed", "any", (payload) => got.push(["changed", payload]));
  shell.event("yut://popover-shown", "true", "popover");
  assert.deepEqual(got, [
    ["any", true],
    ["popover", true],
  ]);
  got.length = 0;
  shell.event("yut://changed", "null", "any");
  assert.deepEqual(got, [["changed", null]]);
});

test("events sent together reach each listener one by one, in order, as if sent alone", () => {
  const shell = channel();
  const { ipc } = load("main", shell);
  const got = [];
  ipc.listen("yut://line", "any", (payload) => got.push(["first", payload]));
  ipc.listen("yut://line", "any", (payload) => got.push(["second", payload]));
  ipc.listen("yut://navigate", "popover", () => got.push(["not this window"]));
  shell.events(
    JSON.stringify([
      ["yut://line", "any", [{ id: "s-1", line: "a" }]],
      ["yut://navigate", "main", [{ view: "login" }]],
      ["yut://line", "any", [{ id: "s-1", line: "" }]],
    ]),
  );
  assert.deepEqual(got, [
    ["first", { id: "s-1", line: "a" }],
    ["second", { id: "s-1", line: "a" }],
    ["first", { id: "s-1", line: "" }],
    ["second", { id: "s-1", line: "" }],
  ]);
  got.length = 0;
  shell.events("not json");
  shell.events('{"not":"a list"}');
  shell.events('[["yut://line","any",{"not":"a list"}]]');
  assert.deepEqual(got, []);
});

test("the shell hears which events the page listens to, before a listener is said to be in place", async () => {
  const shell = channel();
  const { ipc, context } = load("main", shell, { ready: false });
  const first = ipc.listen("yut://line", "any", () => {});
  const second = ipc.listen("yut://line", "any", () => {});
  const call = ipc.invoke("yut_stream", { args: [], id: "s" });
  let placed = false;
  first.then(() => (placed = true));
  await new Promise((resolve) => setTimeout(resolve, 10));
  assert.equal(placed, false, "nothing is in place before the shell has heard");
  context.qt = { webChannelTransport: {} };
  const [a, b] = await Promise.all([first, second]);
  assert.notEqual(a, b);
  // In the order made: the shell knows of the listener before the run starts.
  assert.deepEqual(
    shell.sent.map((s) => s.listening ?? s.command),
    [["yut://line"], "yut_stream"],
  );
  const changed = await ipc.listen("yut://changed", "any", () => {});
  await ipc.unlisten(a);
  assert.deepEqual(shell.heard.at(-1), ["yut://line", "yut://changed"]);
  await ipc.unlisten(b);
  await ipc.unlisten(b);
  await ipc.unlisten(changed);
  assert.deepEqual(shell.heard, [
    ["yut://line"],
    ["yut://line", "yut://changed"],
    ["yut://changed"],
    [],
  ]);
  shell.reply(shell.sent[1].id, true, "null");
  assert.equal(await call, null);
});
