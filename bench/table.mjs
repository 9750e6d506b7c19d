// `make bench`: every benchmark of bench/, each figure beside its reference from the same run, as
// one table with the machine's load before and after.
// Usage: node bench/table.mjs <build folder> [--rounds=N]   (after `make build companion`)
import { execFileSync } from "node:child_process";
import { loadavg, cpus } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const args = process.argv.slice(2);
const build = resolve(
  args.find((a) => !a.startsWith("--")) ?? join(root, "build"),
);
const passed = args.filter((a) => a.startsWith("--rounds="));

// Goals, by figure: "≤ x" for a time or size ratio, "≥ x" for a rate ratio.
const goals = [
  [/^guarded run/, "≤ 1.10"],
  [/^runner of a trivial child/, "≤ 1.10"],
  [/round trip/, "≤ floor + 1 ms"],
  [/^80-byte lines/, "≥ 0.5"],
  [/lines reaching a page/, "≥ 0.5"],
  [/^start to the agent list/, "≤ 1.2"],
  [/^memory/, "≤ +25 MiB"],
  [/^idle CPU/, "≤ 1.5"],
  [/^CPU, 10 s with a spinner/, "≤ 1.5"],
  [/^click during a wait/, "< 50 ms"],
];

const load = () =>
  loadavg()
    .map((l) => l.toFixed(1))
    .join(" ");
const loadBefore = load();
const rows = [];
const run = (program, programArgs) => {
  process.stderr.write(`running ${program} ${programArgs.join(" ")}\n`);
  const out = execFileSync(program, programArgs, {
    encoding: "utf8",
    stdio: ["ignore", "pipe", "inherit"],
  });
  for (const line of out.split("\n"))
    if (line.startsWith("{")) rows.push(JSON.parse(line));
};
run(join(build, "bench/invoke_bench"), ["--json", ...passed]);
run(join(build, "bench/runner_bench"), ["--json", ...passed]);
run("node", [join(root, "bench/app.mjs"), build, "--json", ...passed]);

const figure = (r) => {
  const value =
    r.unit === "ms" ? r.oursValue.toFixed(2) : r.oursValue.toPrecision(4);
  const reference =
    r.unit === "ms"
      ? r.referenceValue.toFixed(2)
      : r.referenceValue.toPrecision(4);
  const extra =
    r.differenceMs !== undefined
      ? ` (+${r.differenceMs.toFixed(2)} ms)`
      : r.differenceMiB !== undefined
        ? ` (+${r.differenceMiB.toFixed(1)} MiB)`
        : "";
  return [`${reference} ${r.unit}`, `${value} ${r.unit}${extra}`];
};
console.log(
  `machine: ${cpus().length} cores, load average ${loadBefore} before, ${load()} after`,
);
console.log(
  "each pair measured in interleaved rounds of one run; figures are medians\n",
);
console.log(
  "| figure | reference | reference's figure | ours | ratio | goal |",
);
console.log("|---|---|---|---|---|---|");
for (const r of rows) {
  const [reference, ours] = figure(r);
  const goal = goals.find(([pattern]) => pattern.test(r.figure))?.[1] ?? "";
  console.log(
    `| ${r.figure} | ${r.reference} | ${reference} | ${ours} | ${r.ratio.toFixed(2)} | ${goal} |`,
  );
}
const start = rows.find((r) => r.firstPaintMs !== undefined);
if (start) {
  console.log(
    `\nfirst paint ${start.firstPaintMs.toFixed(0)} ms after start; ` +
      `"desktop overview" runs in the first seconds: ${start.overviewRunsAtStart}`,
  );
  const floor = start.reactPage;
  if (floor) {
    console.log(
      `the least React page in the minimal window shows its list ${floor.startMs.toFixed(0)} ms ` +
        `after start, ${floor.ratio.toFixed(2)} times the empty page's first paint, ` +
        `with ${floor.differenceMiB >= 0 ? "+" : ""}${floor.differenceMiB.toFixed(1)} MiB`,
    );
  }
  const script = start.firstScreenScript;
  if (script) {
    console.log(
      `first screen's script: ${(script.bytes / 1000).toFixed(1)} kB ` +
        `(${(script.gzip / 1000).toFixed(1)} kB gzip) in ${script.files.join(", ")}`,
    );
  }
}
