// The text of what the model hands over: a message in the page's language, or a name as it stands.
import { lookupRef } from "../messages/lookup";
import type { Shown } from "./model";

export function shownText(shown: Shown): string {
  return "text" in shown ? shown.text : lookupRef(shown);
}
