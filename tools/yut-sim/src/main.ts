// The companion-program double: speaks the program's command line and envelope protocol, keeps
// its state under the data folder, and misbehaves on demand.
import { spawn } from "node:child_process";
import { appendFileSync, mkdirSync } from "node:fs";
import { VERSION } from "./catalog";
import { lookup } from "./commands/table";
import { createContext, type Context } from "./context";
import { pickFault, type Fault } from "./faults";
import type { MessageKey } from "./messages";
import { CliFailure, createOutput, EXIT_INTERNAL, EXIT_USAGE, PROTOCOL } from "./output";
import { dataFolder, pathsFor } from "./paths";
import { loadState } from "./state";

const FAULT_MESSAGES: Record<string, MessageKey> = {
  YUT_KEY_MALFORMED: "key.malformed",
  YUT_KEY_INVALID: "key.invalid",
  YUT_INSTALL_NO_NPM: "error.noNpm",
  YUT_INSTALL_DOWNLOAD_FAILED: "error.download",
  YUT_RATE_LIMITED: "error.rateLimited",
  YUT_SPEEDTEST_TIMEOUT: "error.speedTimeout",
  YUT_SPEEDTEST_UNSUPPORTED: "error.speedUnsupported",
  YUT_USAGE: "error.usage",
};

const FAULT_HINTS: Record<string, MessageKey> = {
  YUT_KEY_MALFORMED: "key.malformed.hint",
  YUT_KEY_INVALID: "key.invalid.hint",
  YUT_INSTALL_NO_NPM: "error.noNpm.hint",
  YUT_INSTALL_DOWNLOAD_FAILED: "error.download.hint",
};

function sleep(ms: number): Promise<void> {
  return new Promise((done) => setTimeout(done, ms));
}

// A child in the same process group that outlives this run, as a careless program leaves behind.
function spawnOrphan(ctx: Context, fault: Fault): void {
  const ms = Math.max(0, (fault.seconds ?? 3600) * 1000);
  const output = fault.holdOutput === false ? "ignore" : "inherit";
  const child = spawn(process.execPath, ["-e", `setTimeout(() => {}, ${ms})`], {
    stdio: ["ignore", output, output],
  });
  child.unref();
  mkdirSync(ctx.paths.sim, { recursive: true });
  appendFileSync(ctx.paths.orphans, `${child.pid}\n`);
}

function printVersion(ctx: Context, fault: Fault | undefined): number {
  if (fault?.kind === "version-fail") {
    process.stderr.write(ctx.t("version.failed") + "\n");
    return fault.exitCode ?? 1;
  }
  ctx.out.say(`yut ${fault?.kind === "version" ? (fault.version ?? VERSION) : VERSION}`);
  return 0;
}

async function run(argv: readonly string[]): Promise<number> {
  const env = process.env;
  const fault = pickFault(env, pathsFor(dataFolder(env)).faults, argv);
  const protocol = fault?.kind === "protocol" ? (fault.protocol ?? PROTOCOL - 1) : PROTOCOL;
  const ctx = createContext(env, createOutput(protocol));
  if (fault?.kind === "orphan") spawnOrphan(ctx, fault);
  if (fault?.kind === "stall") await sleep((fault.seconds ?? 30) * 1000);
  if (fault?.kind === "hang") return new Promise(() => setInterval(() => {}, 1 << 30));
  if (fault?.kind === "exit") {
    const exitCode = fault.exitCode ?? 1;
    process.stderr.write(ctx.t("fault.exit", { code: exitCode }) + "\n");
    return exitCode;
  }
  if (fault?.kind === "error") {
    const code = fault.code ?? "YUT_INTERNAL";
    const key = FAULT_MESSAGES[code];
    const hintKey = FAULT_HINTS[code];
    const message = fault.message ?? (key ? ctx.t(key) : ctx.t("error.generic", { code }));
    const hint = fault.hint ?? (hintKey ? ctx.t(hintKey) : undefined);
    const failure = new CliFailure(code, message, hint, fault.exitCode);
    ctx.out.fail(failure);
    return failure.exitCode;
  }
  if (argv[0] === "--version") return printVersion(ctx, fault);
  const found = lookup(argv);
  if (found === undefined) {
    const words = argv.slice(0, 2).join(" ");
    ctx.out.fail(
      new CliFailure(
        "YUT_USAGE",
        ctx.t("error.unknownCommand", { command: words }),
        ctx.t("error.usage.hint"),
      ),
    );
    return EXIT_USAGE;
  }
  try {
    // A first run seeds the state and the files around it before any command reads them.
    loadState(ctx);
    const outcome = {
      failWith: fault?.kind === "failed" ? (fault.exitCode ?? 1) : null,
      breakOff: fault?.kind === "interrupt",
    };
    const data = await found.command.run(ctx, found.args, outcome);
    if (fault?.kind === "plain") ctx.out.say(ctx.t("plain.done"));
    else ctx.out.reply(data);
    found.command.after?.(ctx);
    return fault?.kind === "plain" ? (fault.exitCode ?? 0) : 0;
  } catch (error) {
    if (error instanceof CliFailure) {
      ctx.out.fail(error);
      return error.exitCode;
    }
    const detail = error instanceof Error ? error.message : String(error);
    process.stderr.write(`${error instanceof Error ? error.stack : detail}\n`);
    ctx.out.fail(
      new CliFailure("YUT_INTERNAL", ctx.t("internal", { detail }), undefined, EXIT_INTERNAL),
    );
    return EXIT_INTERNAL;
  }
}

run(process.argv.slice(2)).then((code) => process.exit(code));
