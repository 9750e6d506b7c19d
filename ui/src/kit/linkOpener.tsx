// How the kit's links open an outside address: handed in once by the start-up code, so the kit
// itself never reaches the shell.
import { createContext, useContext, type ReactNode } from "react";

/** Opens an outside address; a failure is the opener's own to report. */
export type OpenLink = (address: string) => void;

const OpenLinkContext = createContext<OpenLink | null>(null);

export function LinkOpenerProvider({ open, children }: { open: OpenLink; children?: ReactNode }) {
  return <OpenLinkContext.Provider value={open}>{children}</OpenLinkContext.Provider>;
}

export function useOpenLink(): OpenLink {
  const open = useContext(OpenLinkContext);
  if (open === null) throw new Error("a kit link used outside <LinkOpenerProvider>");
  return open;
}
