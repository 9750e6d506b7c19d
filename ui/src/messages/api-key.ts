/** The prefix every API key of the gateway begins with: two lower-case letters and a hyphen. */
export const API_KEY_PREFIX = "yt-";
