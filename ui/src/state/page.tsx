// What the start-up code hands every view besides the application: the window's bridge to the
// shell (platform facts, folder picker, opener, updater) and the page's language.
import { createContext, useContext, type ReactNode } from "react";
import type { PageLanguage } from "../messages/language";
import type { Bridge } from "../platform/bridge";

export interface Page {
  bridge: Bridge;
  language: PageLanguage;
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
