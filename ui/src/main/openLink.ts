// Outside addresses open in the default browser through the bridge's https-only opener; a failure
// is reported and otherwise ignored, as there is nothing the page can do about it.
import { logError } from "../messages/logger";
import type { OpenLink } from "../kit/linkOpener";

export function linkOpener(openUrl: (url: string) => Promise<void>): OpenLink {
  return (address) => {
    let opening: Promise<void>;
    try {
      opening = openUrl(address);
    } catch (error) {
      opening = Promise.reject(error);
    }
    opening.catch((error: unknown) => logError("external link: could not open", address, error));
  };
}
