import { account } from "../state/testing";
import { usageView } from "./usageView";

describe("usage page", () => {
  it.each([
    [
      account({ balance: 1234.5, keyUsed: 12.3 }),
      "$1,234.50",
      "Total cost of the current API key: $12.30",
    ],
    [
      account({ balance: null, keyUsed: 0.5 }),
      "Unavailable right now",
      "Total cost of the current API key: $0.50",
    ],
    [account({ balance: 3, keyUsed: null, unlimited: true, keyAvailable: 1 }), "$3.00", null],
  ])("%j", (who, balance, keySpend) => {
    expect(usageView(who)).toMatchObject({ kind: "signed-in", balance, keySpend });
  });

  it("asks to sign in without an account", () => {
    expect(usageView(null)).toMatchObject({ kind: "signed-out", title: "Sign in to view usage" });
  });
});
