// The application's version, the same text as the application configuration's.
export const appVersion = "0.4.0-alpha.27";
