// The front end's copy of the application configuration (the shell's is src/config.cpp, its
// endpoint the build setting YUT_UPDATE_ENDPOINT's default in CMakeLists.txt; keep the two equal). Only the updater endpoint is read here, for the channel shown in About.

export const appConfig = {
  productName: "YUT",
  updater: {
    endpoints: ["https://releases.yut.invalid/desktop/alpha/latest.json"],
  },
} as const;

const CHANNEL = /\/desktop\/([a-z]+)\/latest\.json$/;

/** The release channel named by the first endpoint ("alpha"), or null. */
export function releaseChannel(endpoints: readonly string[]): string | null {
  const first = endpoints[0];
  if (first === undefined) return null;
  return CHANNEL.exec(first)?.[1] ?? null;
}

/** The channel as the About section shows it: first letter upper-cased ("Alpha"). */
export function channelLabel(channel: string): string {
  return channel.charAt(0).toUpperCase() + channel.slice(1);
}

/** The channel of this build, ready for display, or null. */
export const buildChannel: string | null = (() => {
  const channel = releaseChannel(appConfig.updater.endpoints);
  return channel === null ? null : channelLabel(channel);
})();
