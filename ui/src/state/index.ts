// The front end's state: stores and loaders, the window's application and its actions.
export * from "./store";
export * from "./loader";
export * from "./operation";
export * from "./appState";
export * from "./app";
export * from "./navigation";
export * from "./watch";
export * from "./bindings";
export * from "./dataHooks";
export * from "./page";
export * from "./modelList";
export * from "./speed";
