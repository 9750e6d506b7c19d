import { useState } from "react";
import {
  Button,
  ConfirmDialog,
  ErrorBanner,
  IconButton,
  ListBox,
  ListRow,
  RowActions,
  Section,
  Spinner,
} from "../kit/index";
import { logError } from "../messages/logger";
import { lookupMessage } from "../messages/lookup";
import { errorText, failureText } from "../presentation/errors";
import type { AppState } from "../state/appState";
import { useActions, useAppSelector, useLoader } from "../state/bindings";
import { loadedValue } from "../state/loader";
import { OverviewFailed } from "./OverviewFailed";
import { RouteFormDialog } from "./RouteFormDialog";
import { routeLists, type CustomRow } from "./routeList";

const overviewOf = (state: AppState) => state.overview;

export function RoutesSection() {
  const actions = useActions();
  const overview = useAppSelector(overviewOf);
  const { state, reload } = useLoader(() => actions.routes());
  const [adding, setAdding] = useState(false);
  const [confirming, setConfirming] = useState<CustomRow | null>(null);
  const [removing, setRemoving] = useState(false);

  if (state.status === "failed") {
    return <ErrorBanner failure={failureText(state.error)} onRetry={() => void reload()} />;
  }
  const loaded = loadedValue(state);
  if (loaded === undefined) return <Spinner />;
  const lists = routeLists(loaded.value, overview);

  const remove = async (route: CustomRow) => {
    setConfirming(null);
    setRemoving(true);
    try {
      await actions.removeRoute(route.id);
      await reload();
    } catch (error) {
      logError("settings: could not remove the route", error);
      actions.toast({ tone: "warning", message: errorText(error) });
    } finally {
      setRemoving(false);
    }
  };

  return (
    <>
      {/* The lists come from the routes themselves; only the sign-in offer needs the overview. */}
      {overview.status === "failed" ? <OverviewFailed error={overview.error} /> : null}
      <Section title={lookupMessage("settings.routes.yut")} className="settings__section">
        <ListBox>
          {lists.builtin.map((route) => (
            <ListRow
              key={route.id}
              title={route.name}
              detail={lookupMessage("settings.routes.builtin")}
              actions={
                route.signIn ? (
                  <Button size="small" onClick={() => actions.show("login")}>
                    {lookupMessage("action.signInToYutAI")}
                  </Button>
                ) : null
              }
            />
          ))}
        </ListBox>
      </Section>
      <Section
        title={lookupMessage("settings.routes.custom")}
        className="settings__section"
        action={
          <IconButton
            icon="plus"
            size="small"
            label={lookupMessage("settings.routes.addOpen")}
            onClick={() => setAdding(true)}
          />
        }
      >
        <ListBox>
          {lists.custom.map((route) => (
            <ListRow
              key={route.id}
              title={route.name}
              detail={route.detail}
              reveal
              actions={
                <RowActions>
                  <IconButton
                    icon="trash"
                    size="small"
                    variant="danger"
                    label={lookupMessage("settings.routes.remove.tip", { name: route.name })}
                    disabled={removing}
                    onClick={() => setConfirming(route)}
                  />
                </RowActions>
              }
            />
          ))}
          <ListRow note={lookupMessage(lists.note)} />
        </ListBox>
      </Section>
      {adding ? <RouteFormDialog onAdded={reload} onClose={() => setAdding(false)} /> : null}
      {confirming !== null ? (
        <ConfirmDialog
          title={lookupMessage("settings.routes.remove.title", { name: confirming.name })}
          body={lookupMessage("settings.routes.remove.body")}
          confirmLabel={lookupMessage("settings.routes.remove")}
          danger
          onConfirm={() => void remove(confirming)}
          onCancel={() => setConfirming(null)}
        />
      ) : null}
    </>
  );
}
