// The command-line client and its contract with the companion program.
export * from "./errors";
export * from "./envelope";
export * from "./records";
export * from "./runner";
export * from "./api";
