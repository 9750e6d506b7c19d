// Outside addresses open in the default browser through the bridge's https-only opener; a failure
// is reported and otherwise ignored, as there is nothing the page can do about it.
import { logError } from "../messages/logger";
import { bridge } from "../platform/bridge";

export function openExternal(address: string): void {
  let opening: Promise<void>;
  try {
    opening = bridge.openUrl(address);
  } catch (error) {
    opening = Promise.reject(error);
  }
  opening.catch((error: unknown) => logError("external link: could not open", address, error));
}
