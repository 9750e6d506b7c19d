import { useId, useReducer, type InputHTMLAttributes } from "react";
import { ROUTE_PROTOCOLS } from "../client/records";
import { Button, Dialog, Explained, IconButton } from "../kit/index";
import { logError } from "../messages/logger";
import { lookupMessage, lookupRef } from "../messages/lookup";
import { errorText } from "../presentation/errors";
import { useActions } from "../state/bindings";
import {
  fetchProblem,
  formProblem,
  isTicked,
  NEW_FORM,
  routeDraft,
  routeFormReducer,
  statusLine,
  withFetched,
  withoutRow,
  withProtocol,
  withRow,
  withRowChange,
  type FormDraft,
} from "./routeForm";
import { PROTOCOL_LABEL } from "./routeList";

// Names, keys and addresses are not words: no completion, capitals, corrections or spelling marks.
const PLAIN_TEXT: InputHTMLAttributes<HTMLInputElement> = {
  autoComplete: "off",
  autoCapitalize: "off",
  autoCorrect: "off",
  spellCheck: false,
};

export function RouteFormDialog({
  onAdded,
  onClose,
}: {
  /** Reloads the list; the form closes once it has. */
  onAdded: () => Promise<void>;
  onClose: () => void;
}) {
  const actions = useActions();
  const [form, dispatch] = useReducer(routeFormReducer, NEW_FORM);
  const ids = useId();
  const { draft, pending } = form;
  const busy = pending !== null;
  const problem = formProblem(draft);
  const fetchBlocked = fetchProblem(draft);
  const status = statusLine(form);
  const edit = (next: FormDraft) => dispatch({ type: "edited", draft: next });

  const add = async () => {
    if (problem !== null || busy) return;
    dispatch({ type: "adding" });
    try {
      await actions.addRoute(routeDraft(draft), draft.key.trim());
    } catch (error) {
      logError("settings: could not add the route", error);
      dispatch({ type: "failed", message: errorText(error) });
      return;
    }
    await onAdded();
    onClose();
  };

  const fetchModels = async () => {
    if (fetchBlocked !== null || busy) return;
    dispatch({ type: "fetching" });
    try {
      const names = await actions.fetchRouteModels(draft.url.trim(), draft.key.trim());
      dispatch({ type: "fetched", names });
    } catch (error) {
      logError("settings: could not fetch the models", error);
      dispatch({ type: "failed", message: errorText(error) });
    }
  };

  const field = (
    name: "name" | "key" | "url",
    label: string,
    extra: InputHTMLAttributes<HTMLInputElement> = {},
  ) => (
    <div className="route-form__field">
      <label className="route-form__label" htmlFor={`${ids}-${name}`}>
        {label}
      </label>
      <input
        {...PLAIN_TEXT}
        {...extra}
        id={`${ids}-${name}`}
        className="route-form__input"
        value={draft[name]}
        disabled={busy}
        onChange={(event) => edit({ ...draft, [name]: event.target.value })}
      />
    </div>
  );

  return (
    <Dialog
      title={lookupMessage("settings.routes.addTitle")}
      description={lookupMessage("settings.routes.addDescription")}
      cancelReason={
        busy
          ? lookupMessage(
              pending === "adding" ? "settings.routes.adding" : "settings.routes.fetching",
            )
          : null
      }
      onCancel={() => {
        if (!busy) onClose();
      }}
      confirm={
        <Button
          variant="primary"
          busy={pending === "adding"}
          disabled={problem !== null || busy}
          onClick={() => void add()}
        >
          {lookupMessage(pending === "adding" ? "settings.routes.adding" : "settings.routes.add")}
        </Button>
      }
    >
      <form
        className="route-form"
        onSubmit={(event) => {
          event.preventDefault();
          void add();
        }}
      >
        {field("name", lookupMessage("settings.routes.field.name"))}
        {field("key", lookupMessage("settings.routes.field.key"), { type: "password" })}
        {field("url", lookupMessage("settings.routes.field.url"), {
          placeholder: "https://api.example.com",
        })}
        <p className="note">{lookupMessage("settings.routes.urlNote")}</p>

        <fieldset className="route-form__group">
          <legend className="route-form__label">
            {lookupMessage("settings.routes.field.protocol")}
          </legend>
          {ROUTE_PROTOCOLS.map((protocol) => (
            <label key={protocol} className="route-form__check">
              <input
                type="checkbox"
                checked={draft.protocols.includes(protocol)}
                disabled={busy}
                onChange={(event) => edit(withProtocol(draft, protocol, event.target.checked))}
              />
              {lookupMessage(PROTOCOL_LABEL[protocol])}
            </label>
          ))}
        </fieldset>

        <div className="route-form__models">
          <div className="route-form__models-head">
            <span className="route-form__label">{lookupMessage("settings.routes.models")}</span>
            <Explained reason={fetchBlocked === null ? null : lookupMessage(fetchBlocked)}>
              <Button
                size="small"
                icon="download"
                busy={pending === "fetching"}
                disabled={fetchBlocked !== null || busy}
                onClick={() => void fetchModels()}
              >
                {lookupMessage(
                  pending === "fetching" ? "settings.routes.fetching" : "settings.routes.fetch",
                )}
              </Button>
            </Explained>
            <IconButton
              icon="plus"
              size="small"
              label={lookupMessage("settings.routes.addModel")}
              disabled={busy}
              onClick={() => edit(withRow(draft))}
            />
          </div>
          <p className="note">{lookupMessage("settings.routes.modelsNote")}</p>

          {form.fetched !== null && form.fetched.length > 0 ? (
            <fieldset className="route-form__fetched">
              <legend className="route-form__label">
                {lookupMessage("settings.routes.fetch.found", { count: form.fetched.length })}
              </legend>
              {form.fetched.map((name) => (
                <label key={name} className="route-form__check mono">
                  <input
                    type="checkbox"
                    checked={isTicked(draft, name)}
                    disabled={busy}
                    onChange={(event) => edit(withFetched(draft, name, event.target.checked))}
                  />
                  {name}
                </label>
              ))}
            </fieldset>
          ) : null}

          {draft.models.map((row, index) => (
            <div key={row.id} className="route-form__model">
              <span className="route-form__index">{index + 1}</span>
              <input
                {...PLAIN_TEXT}
                className="route-form__input route-form__input--model mono"
                placeholder="claude-sonnet-4-6"
                aria-label={lookupMessage("settings.routes.modelName", { index: index + 1 })}
                value={row.name}
                disabled={busy}
                onChange={(event) =>
                  edit(withRowChange(draft, row.id, { name: event.target.value }))
                }
              />
              <label className="route-form__check">
                <input
                  type="checkbox"
                  checked={row.longContext}
                  disabled={busy}
                  onChange={(event) =>
                    edit(withRowChange(draft, row.id, { longContext: event.target.checked }))
                  }
                />
                1M
              </label>
              <IconButton
                icon="close"
                size="small"
                label={lookupMessage("settings.routes.removeModel", { index: index + 1 })}
                disabled={busy}
                onClick={() => edit(withoutRow(draft, row.id))}
              />
            </div>
          ))}
        </div>

        <p
          className={
            status.warning ? "route-form__status route-form__status--warning" : "route-form__status"
          }
          role={status.alert ? "alert" : undefined}
        >
          {typeof status.text === "string" ? status.text : lookupRef(status.text)}
        </p>
      </form>
    </Dialog>
  );
}
