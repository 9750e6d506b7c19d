import { IllegalMachineTransition } from "../state/store";
import {
  initialLogin,
  loginReducer,
  mayStart,
  type LoginEvent,
  type LoginState,
} from "./loginMachine";

const error = new Error("refused");
const idle: LoginState = initialLogin;
const waiting: LoginState = { status: "waiting-browser", attempt: 2, url: null };
const submitting: LoginState = { status: "submitting-key" };
const failed: LoginState = { status: "error", source: "key", error };

const STATES = { idle, waiting, submitting, failed } as const;

const started: LoginEvent = { type: "browser-started", attempt: 3 };
const submitted: LoginEvent = { type: "key-submitted" };
const url = (attempt: number): LoginEvent => ({ type: "browser-url", attempt, url: "https://x/a" });
const succeeded = (attempt: number): LoginEvent => ({ type: "browser-succeeded", attempt });
const browserFailed = (attempt: number): LoginEvent => ({ type: "browser-failed", attempt, error });
const left: LoginEvent = { type: "browser-left" };
const keySucceeded: LoginEvent = { type: "key-succeeded" };
const keyFailed: LoginEvent = { type: "key-failed", error };

const SAME = "same";
const REFUSED = "refused";

describe("sign-in machine", () => {
  // Each row: the event, then what it does in idle, waiting (attempt 2), submitting and error.
  it.each<[string, LoginEvent, ...(LoginState | typeof SAME | typeof REFUSED)[]]>([
    [
      "browser started",
      started,
      { status: "waiting-browser", attempt: 3, url: null },
      REFUSED,
      REFUSED,
      { status: "waiting-browser", attempt: 3, url: null },
    ],
    ["key submitted", submitted, submitting, REFUSED, REFUSED, submitting],
    ["url of this attempt", url(2), SAME, { ...waiting, url: "https://x/a" }, SAME, SAME],
    ["url of another attempt", url(1), SAME, SAME, SAME, SAME],
    ["browser succeeded", succeeded(2), SAME, idle, SAME, SAME],
    ["another attempt succeeded", succeeded(1), SAME, SAME, SAME, SAME],
    [
      "browser failed",
      browserFailed(2),
      SAME,
      { status: "error", source: "browser", error },
      SAME,
      SAME,
    ],
    ["another attempt failed", browserFailed(1), SAME, SAME, SAME, SAME],
    ["browser left", left, REFUSED, idle, REFUSED, REFUSED],
    ["key succeeded", keySucceeded, REFUSED, REFUSED, idle, REFUSED],
    ["key failed", keyFailed, REFUSED, REFUSED, { status: "error", source: "key", error }, REFUSED],
  ])("%s", (_name, event, ...outcomes) => {
    Object.values(STATES).forEach((state, index) => {
      const outcome = outcomes[index];
      if (outcome === REFUSED) {
        expect(() => loginReducer(state, event)).toThrow(IllegalMachineTransition);
        expect(() => loginReducer(state, event)).toThrow(
          `illegal login transition: ${state.status} + ${event.type}`,
        );
      } else if (outcome === SAME) {
        expect(loginReducer(state, event)).toBe(state);
      } else {
        expect(loginReducer(state, event)).toEqual(outcome);
      }
    });
  });

  it.each([
    [idle, true],
    [waiting, false],
    [submitting, false],
    [failed, true],
  ])("a sign-in may start from %j: %s", (state, expected) => {
    expect(mayStart(state)).toBe(expected);
  });
});
