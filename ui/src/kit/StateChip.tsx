// A small coloured mark of a state.
import type { ReactNode } from "react";
import { cx } from "./classes";

export type ChipTone = "success" | "neutral" | "danger" | "hollow";

export function StateChip({ tone, children }: { tone: ChipTone; children?: ReactNode }) {
  return (
    <span className={cx("state-chip", `state-chip--${tone}`)}>
      <span className="state-chip__dot" aria-hidden="true" />
      {children}
    </span>
  );
}
