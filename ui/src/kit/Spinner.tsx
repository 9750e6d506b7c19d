// A turning mark while something runs; with a label it names the wait.
import { lookupMessage } from "../messages/lookup";
import { cx } from "./classes";

export function Spinner({
  size = "small",
  label = lookupMessage("spinner.label"),
}: {
  size?: "small" | "large";
  /** Null: no label, and the spinner is hidden from assistive technology. */
  label?: string | null;
}) {
  const className = cx("spinner", size === "large" && "spinner--large");
  if (label === null || label === "") return <span className={className} aria-hidden="true" />;
  return <span className={className} role="status" aria-label={label} />;
}
