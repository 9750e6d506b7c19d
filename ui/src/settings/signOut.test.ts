import { IllegalMachineTransition } from "../state/store";
import { account, agent, overview } from "../state/testing";
import { cleanupBlocked, localDate, signInRow } from "./account";
import {
  CLOSED,
  remainingSteps,
  runSignOut,
  signOutPlan,
  signOutReducer,
  stepsOf,
  stepStatuses,
  type SignOutEvent,
  type SignOutState,
  type SignOutStep,
} from "./signOut";
import { signOutDialog } from "./signOutDialog";

const two = overview({
  account: null,
  agents: [
    agent({ id: "claude", name: "Claude", connection: "connected", restartRequired: true }),
    agent({ id: "codex", name: "Codex", connection: "connected-edited" }),
    agent({ id: "grok", name: "Grok", connection: "foreign" }),
    agent({ id: "pi", name: "Pi", connection: "available" }),
  ],
});

describe("the sign-out plan", () => {
  it("disconnects those that need no restart first and leaves foreign agents alone", () => {
    const plan = signOutPlan(two);
    expect(plan.disconnect.map((each) => each.id)).toEqual(["codex", "claude"]);
    expect(plan.foreign.map((each) => each.id)).toEqual(["grok"]);
    expect(stepsOf(plan, "all")).toEqual([
      { type: "disconnect", agent: "codex", name: "Codex" },
      { type: "disconnect", agent: "claude", name: "Claude" },
      { type: "logout" },
    ]);
    expect(stepsOf(plan, "logout-only")).toEqual([{ type: "logout" }]);
    expect(signOutPlan(undefined)).toEqual({ disconnect: [], foreign: [] });
  });
});

describe("the sign-out machine", () => {
  const steps: SignOutStep[] = [{ type: "disconnect", agent: "a", name: "A" }, { type: "logout" }];
  const running = (kind: "logout" | "cleanup", current = 0): SignOutState => ({
    status: "running",
    kind,
    steps,
    current,
  });

  it.each<[string, SignOutState, SignOutEvent, SignOutState]>([
    ["opens", CLOSED, { type: "open", kind: "cleanup" }, { status: "confirming", kind: "cleanup" }],
    ["cancels", { status: "confirming", kind: "logout" }, { type: "close" }, CLOSED],
    [
      "starts",
      { status: "confirming", kind: "cleanup" },
      { type: "start", steps },
      running("cleanup"),
    ],
    ["advances", running("cleanup"), { type: "advanced" }, running("cleanup", 1)],
    [
      "ends a clean-up on done",
      running("cleanup", 1),
      { type: "advanced" },
      { status: "done", kind: "cleanup" },
    ],
    ["closes after a sign-out", running("logout", 1), { type: "advanced" }, CLOSED],
    [
      "fails",
      running("cleanup", 1),
      { type: "failed", error: "x" },
      { ...running("cleanup", 1), status: "failed", error: "x" } as SignOutState,
    ],
    [
      "retries",
      { ...running("logout", 1), status: "failed", error: "x" } as SignOutState,
      { type: "start", steps: [{ type: "logout" }] },
      { status: "running", kind: "logout", steps: [{ type: "logout" }], current: 0 },
    ],
    ["closes when done", { status: "done", kind: "cleanup" }, { type: "close" }, CLOSED],
  ])("%s", (_, from, event, to) => {
    expect(signOutReducer(from, event)).toEqual(to);
  });

  it.each<[SignOutState, SignOutEvent]>([
    [
      { status: "confirming", kind: "cleanup" },
      { type: "start", steps: [] },
    ],
    [running("cleanup"), { type: "close" }],
    [CLOSED, { type: "advanced" }],
    [
      { status: "done", kind: "cleanup" },
      { type: "open", kind: "logout" },
    ],
  ])("refuses %o + %o", (from, event) => {
    expect(() => signOutReducer(from, event)).toThrow(IllegalMachineTransition);
    expect(() => signOutReducer(from, event)).toThrow(
      `illegal sign-out transition: ${from.status} + ${event.type}`,
    );
  });
});

describe("a clean-up run", () => {
  function calls(failing: Set<string>) {
    const events: SignOutEvent[] = [];
    const ran: string[] = [];
    const logged: string[] = [];
    return {
      events,
      ran,
      logged,
      calls: {
        disconnect: (id: string) => {
          ran.push(id);
          return Promise.resolve(
            failing.has(id)
              ? { ok: false as const, error: new Error("busy") }
              : { ok: true as const, value: {} },
          );
        },
        logout: () => {
          ran.push("logout");
          return Promise.resolve(null);
        },
        send: (event: SignOutEvent) => events.push(event),
        logError: (message: string) => logged.push(message),
        note: () => undefined,
      },
    };
  }

  it("stops at a failed disconnect before logging out, and the retry runs only what is left", async () => {
    const plan = signOutPlan(two);
    let state = signOutReducer(CLOSED, { type: "open", kind: "cleanup" });
    state = signOutReducer(state, { type: "start", steps: stepsOf(plan, "all") });
    const first = calls(new Set(["claude"]));
    await runSignOut(stepsOf(plan, "all"), first.calls);
    expect(first.ran).toEqual(["codex", "claude"]);
    expect(first.logged).toEqual(['settings: sign-out stopped at "disconnect claude"']);
    for (const event of first.events) state = signOutReducer(state, event);
    expect(stepStatuses(state).map((each) => each.status)).toEqual(["done", "failed", "pending"]);

    const rest = remainingSteps(state);
    state = signOutReducer(state, { type: "start", steps: rest });
    const second = calls(new Set());
    await runSignOut(rest, second.calls);
    expect(second.ran).toEqual(["claude", "logout"]);
    for (const event of second.events) state = signOutReducer(state, event);
    expect(state).toEqual({ status: "done", kind: "cleanup" });
  });

  it("treats a refused disconnect (the agent vanished) as the step's failure", async () => {
    const events: SignOutEvent[] = [];
    await runSignOut([{ type: "disconnect", agent: "gone", name: "Gone" }, { type: "logout" }], {
      disconnect: () => Promise.reject(new Error("illegal transition: idle + disconnect")),
      logout: () => Promise.reject(new Error("must not run")),
      send: (event) => events.push(event),
      logError: () => undefined,
      note: () => undefined,
    });
    expect(events).toEqual([
      { type: "failed", error: new Error("illegal transition: idle + disconnect") },
    ]);
  });
});

describe("the sign-out dialog", () => {
  it.each<[string, SignOutState, ReturnType<typeof signOutPlan>, string[], string | null]>([
    [
      "a plain sign-out",
      { status: "confirming", kind: "logout" },
      { disconnect: [], foreign: [] },
      ["logout-only"],
      "signout.logout.plain",
    ],
    [
      "a sign-out with connected agents",
      { status: "confirming", kind: "logout" },
      signOutPlan(two),
      ["logout-only", "all"],
      "signout.logout.connected",
    ],
    [
      "a clean-up",
      { status: "confirming", kind: "cleanup" },
      signOutPlan(two),
      ["all"],
      "signout.cleanup.restore",
    ],
    [
      "a clean-up with nothing to disconnect",
      { status: "confirming", kind: "cleanup" },
      { disconnect: [], foreign: [] },
      ["all"],
      null,
    ],
    [
      "the end of a clean-up",
      { status: "done", kind: "cleanup" },
      signOutPlan(two),
      ["quit"],
      "signout.done.body",
    ],
  ])("offers the right choices for %s", (_, state, plan, runs, lead) => {
    const view = signOutDialog(state, plan, ", ")!;
    expect(view.buttons.map((each) => each.run)).toEqual(runs);
    expect(view.lead?.key ?? null).toBe(lead);
  });

  it("names the agents to restart and the foreign ones, and cannot be cancelled while running", () => {
    const plan = signOutPlan(two);
    const cleanup = signOutDialog({ status: "confirming", kind: "cleanup" }, plan, ", ")!;
    expect(cleanup.notes).toEqual([
      { key: "signout.restart", params: { names: "Claude" } },
      { key: "signout.foreign", params: { names: "Grok" } },
    ]);
    const running = signOutDialog(
      { status: "running", kind: "cleanup", steps: stepsOf(plan, "all"), current: 1 },
      plan,
      ", ",
    )!;
    expect(running.cancelReason).toBe("signout.running.cannotCancel");
    expect(running.buttons).toEqual([
      { label: "signout.working", variant: "primary", busy: true, run: null },
    ]);
    expect(running.steps.map((step) => step.statusLabel)).toEqual([
      "signout.status.done",
      "signout.status.current",
      "signout.status.pending",
    ]);
  });
});

describe("the account section", () => {
  it.each([
    [account({ source: "env" }), "settings.account.env", false],
    [account({ expiresAt: null }), "settings.account.forever", true],
    [account({ expiresAt: 1_893_456_000 }), "settings.account.expires", true],
  ])("describes the sign-in (%#)", (signedIn, detail, canSignOut) => {
    const row = signInRow(signedIn);
    expect(row).toMatchObject({ kind: "signed-in", detail: { key: detail }, canSignOut });
  });

  it("writes the expiry as a local date and names a sign-in without a key name", () => {
    const at = new Date(2030, 0, 5, 12).getTime() / 1000;
    expect(localDate(at)).toBe("2030-01-05");
    expect(signInRow(account({ keyName: null }))).toMatchObject({
      title: "Sign-in on this computer",
    });
    expect(signInRow(account({ keyName: "laptop" }))).toMatchObject({ title: "laptop" });
  });

  it("has nothing to clean up only when signed out with no agent to disconnect", () => {
    const none = { disconnect: [], foreign: [] };
    expect(cleanupBlocked(null, none)).toBe("settings.cleanup.nothing");
    expect(cleanupBlocked(account(), none)).toBeNull();
    expect(cleanupBlocked(null, signOutPlan(two))).toBeNull();
  });
});
