// Misbehaviour on demand, for tests: from `YUT_SIM_FAULT` (scoped by `YUT_SIM_FAULT_COMMAND`) or
// from the rules in "faults.json" of the state folder, the first rule that matches the run.
import { readJson, writeJson } from "./files";

export type FaultKind =
  | "exit"
  | "error"
  | "stall"
  | "hang"
  | "plain"
  | "protocol"
  | "failed"
  | "interrupt"
  | "orphan"
  | "version"
  | "version-fail";

export interface Fault {
  kind: FaultKind;
  /** The leading words of the runs it applies to ("desktop connect", "--version"); none: every run. */
  command?: string;
  /** Process exit code ("exit", "error", "plain", "version-fail") or the command's ("failed"). */
  exitCode?: number;
  /** Error code of the error envelope ("error"). */
  code?: string;
  message?: string;
  hint?: string;
  /** How long to stay silent ("stall") or how long the child lives ("orphan"). */
  seconds?: number;
  /** Protocol number of every envelope ("protocol"). */
  protocol?: number;
  /** What `--version` prints ("version"). */
  version?: string;
  /** "orphan": the child keeps the run's standard output open (default true). */
  holdOutput?: boolean;
  /** Rules of the file only: how many runs it still applies to; gone when used up. */
  times?: number;
}

export const FAULT_KINDS: readonly FaultKind[] = [
  "exit",
  "error",
  "stall",
  "hang",
  "plain",
  "protocol",
  "failed",
  "interrupt",
  "orphan",
  "version",
  "version-fail",
];

const VERSION_KINDS: readonly FaultKind[] = ["version", "version-fail"];

export function appliesTo(fault: Fault, argv: readonly string[]): boolean {
  const probe = argv[0] === "--version";
  if (VERSION_KINDS.includes(fault.kind)) return probe;
  const scope = fault.command?.trim() ?? "";
  // Unscoped faults leave the version probe alone, so the application can still install the copy.
  if (scope === "") return !probe;
  return scope.split(/\s+/).every((word, index) => argv[index] === word);
}

/** `YUT_SIM_FAULT` is "kind" or "kind:value", the value being the kind's main setting. */
export function faultFromEnv(env: NodeJS.ProcessEnv): Fault | undefined {
  const text = env.YUT_SIM_FAULT;
  if (text === undefined || text === "") return undefined;
  const colon = text.indexOf(":");
  const kind = (colon < 0 ? text : text.slice(0, colon)) as FaultKind;
  if (!FAULT_KINDS.includes(kind)) return undefined;
  const value = colon < 0 ? undefined : text.slice(colon + 1);
  const fault: Fault = { kind };
  const scope = env.YUT_SIM_FAULT_COMMAND;
  if (scope !== undefined && scope !== "") fault.command = scope;
  if (value === undefined) return fault;
  switch (kind) {
    case "error":
      fault.code = value;
      break;
    case "stall":
    case "orphan":
      fault.seconds = Number(value);
      break;
    case "protocol":
      fault.protocol = Number(value);
      break;
    case "version":
      fault.version = value;
      break;
    default:
      fault.exitCode = Number(value);
  }
  return fault;
}

function isFault(value: unknown): value is Fault {
  return typeof value === "object" && value !== null && FAULT_KINDS.includes((value as Fault).kind);
}

/** The fault for this run, if any; a matched file rule with `times` is used up by one. */
export function pickFault(
  env: NodeJS.ProcessEnv,
  faultsFile: string,
  argv: readonly string[],
): Fault | undefined {
  const fromEnv = faultFromEnv(env);
  if (fromEnv !== undefined && appliesTo(fromEnv, argv)) return fromEnv;
  const stored = readJson(faultsFile);
  const rules = Array.isArray(stored) ? stored : [];
  const index = rules.findIndex((rule) => isFault(rule) && appliesTo(rule, argv));
  if (index < 0) return undefined;
  const rule = rules[index] as Fault;
  if (typeof rule.times === "number") {
    if (rule.times <= 1) rules.splice(index, 1);
    else rules[index] = { ...rule, times: rule.times - 1 };
    writeJson(faultsFile, rules);
  }
  return rule;
}
