import { useEffect, useRef } from "react";
import { Tooltip } from "./Tooltip";

export type TriState = "none" | "some" | "all";

/** "none" when either count is 0 or less, "all" when every one is selected, else "some". */
export function triState(selected: number, total: number): TriState {
  if (selected <= 0 || total <= 0) return "none";
  return selected >= total ? "all" : "some";
}

export function TriStateCheckbox({
  state,
  label,
  reason,
  onChange,
  className,
}: {
  state: TriState;
  label: string;
  /** Why it cannot be used now: the box is disabled and its tooltip says why. */
  reason?: string | null;
  /** "all" asks to select every item, "none" to clear the selection. */
  onChange: (request: "all" | "none") => void;
  className?: string;
}) {
  const box = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (box.current !== null) box.current.indeterminate = state === "some";
  }, [state]);
  return (
    <Tooltip text={reason || label}>
      <input
        ref={box}
        type="checkbox"
        className={className}
        aria-label={label}
        checked={state === "all"}
        aria-checked={state === "some" ? "mixed" : state === "all"}
        disabled={Boolean(reason)}
        onChange={() => onChange(state === "all" ? "none" : "all")}
      />
    </Tooltip>
  );
}
