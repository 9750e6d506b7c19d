// What the start-up code hands every view besides the application: the window's bridge to the
// shell (platform facts, folder picker, opener, updater), the page's language and the window's
// update controller.
import { createContext, useContext, type ReactNode } from "react";
import type { PageLanguage } from "../messages/language";
import type { Bridge } from "../platform/bridge";
import type { UpdateController } from "./update";

export interface Page {
  bridge: Bridge;
  language: PageLanguage;
  updates: UpdateController;
}

const PageContext = createContext<Page | null>(null);

export function PageProvider({ page, children }: { page: Page; children?: ReactNode }) {
  return <PageContext.Provider value={page}>{children}</PageContext.Provider>;
}

function usePage(): Page {
  const page = useContext(PageContext);
  if (page === null) throw new Error("useBridge / usePageLanguage used outside <PageProvider>");
  return page;
}

export function useBridge(): Bridge {
  return usePage().bridge;
}

export function usePageLanguage(): PageLanguage {
  return usePage().language;
}

/** The window's one update controller, shared by the About section and the rails' badge. */
export function useUpdates(): UpdateController {
  return usePage().updates;
}
