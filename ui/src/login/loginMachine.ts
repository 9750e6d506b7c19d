// The sign-in machine of the login page: one browser attempt or one key submission at a time, and
// events of an attempt the user left no longer change the page.
import { machine } from "../state/store";

export type LoginSource = "browser" | "key";

export type LoginState =
  | { status: "idle" }
  | { status: "waiting-browser"; attempt: number; url: string | null }
  | { status: "submitting-key" }
  | { status: "error"; source: LoginSource; error: unknown };

export type LoginEvent =
  | { type: "browser-started"; attempt: number }
  | { type: "key-submitted" }
  | { type: "browser-url"; attempt: number; url: string }
  | { type: "browser-succeeded"; attempt: number }
  | { type: "browser-failed"; attempt: number; error: unknown }
  | { type: "browser-left" }
  | { type: "key-succeeded" }
  | { type: "key-failed"; error: unknown };

export const initialLogin: LoginState = { status: "idle" };

const IDLE: LoginState = initialLogin;

/** A browser attempt's late events are ignored in every state but its own wait. */
const ignored = (state: LoginState) => state;

const starts = {
  "browser-started": (_state: LoginState, event: { attempt: number }): LoginState => ({
    status: "waiting-browser",
    attempt: event.attempt,
    url: null,
  }),
  "key-submitted": (): LoginState => ({ status: "submitting-key" }),
};

const lateBrowser = {
  "browser-url": ignored,
  "browser-succeeded": ignored,
  "browser-failed": ignored,
};

type Waiting = Extract<LoginState, { status: "waiting-browser" }>;

function sameAttempt(
  state: LoginState,
  attempt: number,
  next: (state: Waiting) => LoginState,
): LoginState {
  return state.status === "waiting-browser" && state.attempt === attempt ? next(state) : state;
}

export const loginReducer = machine<LoginState, LoginEvent, LoginState["status"]>(
  "login",
  (state) => state.status,
  {
    idle: { ...starts, ...lateBrowser },
    "waiting-browser": {
      "browser-url": (state, event) =>
        sameAttempt(state, event.attempt, (waiting) => ({ ...waiting, url: event.url })),
      "browser-succeeded": (state, event) => sameAttempt(state, event.attempt, () => IDLE),
      "browser-failed": (state, event) =>
        sameAttempt(state, event.attempt, () => ({
          status: "error",
          source: "browser",
          error: event.error,
        })),
      "browser-left": () => IDLE,
    },
    "submitting-key": {
      ...lateBrowser,
      "key-succeeded": () => IDLE,
      "key-failed": (_state, event) => ({ status: "error", source: "key", error: event.error }),
    },
    error: { ...starts, ...lateBrowser },
  },
);

/** A new sign-in may start only when none is under way. */
export function mayStart(state: LoginState): boolean {
  return state.status === "idle" || state.status === "error";
}
