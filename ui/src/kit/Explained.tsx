import type { ReactNode } from "react";

/** With a reason the content is wrapped and the reason becomes its hover title. */
export function Explained({ reason, children }: { reason?: string | null; children?: ReactNode }) {
  if (reason === undefined || reason === null || reason === "") return <>{children}</>;
  return (
    <span className="explained" title={reason}>
      {children}
    </span>
  );
}
