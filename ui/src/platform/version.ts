// The application's version: ui/package.json's, put in at build time, as the shell takes its own.
declare const __APP_VERSION__: string;

export const appVersion: string = __APP_VERSION__;
