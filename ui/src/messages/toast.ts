// A toast: a short text shown over the window for a while. The window's state keeps the list and
// the kit's stack draws it; both use this one record.

export interface Toast {
  id: number;
  tone: "success" | "warning";
  message: string;
  /** Stays until dismissed. */
  lasting?: boolean;
  action?: { label: string; run: () => void };
}
