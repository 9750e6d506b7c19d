// Everything a view reads from above it: the bridge and the language, the link opener of the kit,
// and the window's application.
import type { ReactNode } from "react";
import { LinkOpenerProvider, type OpenLink } from "../kit/linkOpener";
import type { App } from "../state/app";
import { AppProvider } from "../state/bindings";
import { PageProvider, type Page } from "../state/page";

export function PageRoot({
  page,
  app,
  openLink,
  children,
}: {
  page: Page;
  app: App;
  openLink: OpenLink;
  children?: ReactNode;
}) {
  return (
    <PageProvider page={page}>
      <LinkOpenerProvider open={openLink}>
        <AppProvider app={app}>{children}</AppProvider>
      </LinkOpenerProvider>
    </PageProvider>
  );
}
