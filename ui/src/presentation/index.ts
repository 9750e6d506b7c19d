// What the interface shows of the program's agents, configurations, failures and sessions.
export * from "./display";
export * from "./errors";
export * from "./format";
export * from "./config";
export * from "./preview";
export * from "./copy";
export * from "./sessions";
export * from "./modelGroups";
export * from "./surfaces";
