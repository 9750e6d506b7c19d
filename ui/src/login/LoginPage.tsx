import { BrandLogo, Button, cx, ErrorBanner, ExternalLink, IconButton, Spinner } from "../kit";
import { useEffect, useRef, useState, type FormEvent } from "react";
import type { LoginResult } from "../client/records";
import { logError } from "../messages/logger";
import { checkHttps } from "../platform/bridge";
import { readyOverview, type AppState } from "../state/appState";
import { useActions, useAppSelector, useLocalStore } from "../state/bindings";
import { useBridge } from "../state/page";
import { initialLogin, loginReducer, mayStart } from "./loginMachine";
import { loginView, signedInToast, type KeyFormView } from "./loginView";

const accountOf = (state: AppState) => readyOverview(state)?.account ?? null;

/** The opener's rule: only what it would open is offered as a link. */
function opens(address: string): boolean {
  try {
    checkHttps(address);
    return true;
  } catch {
    return false;
  }
}

function KeyForm({
  form,
  text,
  onText,
  onReveal,
  onSubmit,
  takeFocus,
}: {
  form: KeyFormView;
  text: string;
  onText: (text: string) => void;
  onReveal: () => void;
  onSubmit: () => void;
  takeFocus: boolean;
}) {
  const { consoleUrl } = useBridge();
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (takeFocus) input.current?.focus();
  }, [takeFocus]);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <form className="login__form" onSubmit={submit}>
      <label className="login__label" htmlFor="login-key">
        {form.label}
      </label>
      <div className="login__field">
        <input
          ref={input}
          id="login-key"
          className={cx("login__key", form.failure !== null && "login__key--invalid")}
          type={form.inputType}
          value={text}
          placeholder={form.placeholder}
          autoComplete="off"
          autoCapitalize="off"
          autoCorrect="off"
          spellCheck={false}
          disabled={form.disabled}
          aria-invalid={form.failure !== null || undefined}
          aria-describedby={form.failure !== null ? "login-key-error" : undefined}
          onChange={(event) => onText(event.target.value)}
        />
        <IconButton
          icon={form.revealed ? "eye-off" : "eye"}
          label={form.revealLabel}
          pressed={form.revealed}
          aria-controls="login-key"
          disabled={form.disabled}
          onClick={onReveal}
        />
      </div>
      <Button type="submit" variant="primary" busy={form.submitBusy} disabled={form.submitDisabled}>
        {form.submitLabel}
      </Button>
      {form.failure === null ? null : (
        <div id="login-key-error">
          <ErrorBanner failure={form.failure} />
        </div>
      )}
      <ExternalLink address={consoleUrl("keys")}>{form.consoleLabel}</ExternalLink>
    </form>
  );
}

/** The main view "login": sign in in the browser or with an API key. */
export function LoginPage() {
  const actions = useActions();
  const account = useAppSelector(accountOf);
  const [login, store] = useLocalStore(loginReducer, initialLogin);
  const attempts = useRef(0);
  const [keyText, setKeyText] = useState("");
  const [revealed, setRevealed] = useState(false);
  const [focusKey, setFocusKey] = useState(false);

  const view = loginView({ account, login, keyText, revealed, opens });

  // Runs also when the page was left meanwhile: the program has saved the sign-in all the same.
  const succeeded = (result: LoginResult) => {
    actions.toast(signedInToast(result));
    actions.show("agent");
  };

  const startBrowser = () => {
    attempts.current += 1;
    const attempt = attempts.current;
    if (!mayStart(store.getSnapshot())) return;
    // The key field takes the focus again only if this wait is left too.
    setFocusKey(false);
    store.dispatch({ type: "browser-started", attempt });
    actions
      .loginWithBrowser((event) => store.dispatch({ type: "browser-url", attempt, url: event.url }))
      .then(
        (result) => {
          store.dispatch({ type: "browser-succeeded", attempt });
          succeeded(result);
        },
        (error: unknown) => {
          logError("login: browser sign-in failed", error);
          store.dispatch({ type: "browser-failed", attempt, error });
        },
      );
  };

  const leaveBrowser = () => {
    if (store.getSnapshot().status !== "waiting-browser") return;
    setFocusKey(true);
    store.dispatch({ type: "browser-left" });
  };

  const submitKey = () => {
    const key = keyText.trim();
    if (key === "" || !mayStart(store.getSnapshot())) return;
    // The page keeps no copy of the key once it is sent.
    setKeyText("");
    setRevealed(false);
    store.dispatch({ type: "key-submitted" });
    actions.loginWithKey(key).then(
      (result) => {
        store.dispatch({ type: "key-succeeded" });
        succeeded(result);
      },
      (error: unknown) => {
        logError("login: key sign-in failed", error);
        store.dispatch({ type: "key-failed", error });
      },
    );
  };

  return (
    <main className="login" aria-labelledby="login-title">
      <div className="login__card">
        <header className="login__header">
          <BrandLogo kind="wordmark" className="login__brand" label={view.brand} />
          <h1 className="login__title" id="login-title">
            {view.title}
          </h1>
          <p className="login__lead">{view.lead}</p>
        </header>
        {view.wait !== null ? (
          <div className="login__wait">
            <p className="login__status" role="status">
              <Spinner label={null} />
              {view.wait.status}
            </p>
            <p className="note">{view.wait.note}</p>
            {view.wait.address?.kind === "link" ? (
              <ExternalLink address={view.wait.address.address}>
                {view.wait.address.label}
              </ExternalLink>
            ) : view.wait.address?.kind === "copy" ? (
              <>
                <p className="note">{view.wait.address.note}</p>
                <code className="login__address selectable">{view.wait.address.address}</code>
              </>
            ) : null}
            <Button variant="quiet" onClick={leaveBrowser}>
              {view.wait.useKey}
            </Button>
          </div>
        ) : null}
        {view.start !== null ? (
          <>
            <Button variant="primary" disabled={view.start.browserDisabled} onClick={startBrowser}>
              {view.start.browserLabel}
            </Button>
            <p className="note">{view.start.browserNote}</p>
            {view.start.browserFailure === null ? null : (
              <ErrorBanner failure={view.start.browserFailure} />
            )}
            <p className="login__or">{view.start.or}</p>
            <KeyForm
              form={view.start.key}
              text={keyText}
              onText={setKeyText}
              onReveal={() => setRevealed((shown) => !shown)}
              onSubmit={submitKey}
              takeFocus={focusKey}
            />
          </>
        ) : null}
        <p className="note login__reuse">{view.reuse}</p>
      </div>
    </main>
  );
}
