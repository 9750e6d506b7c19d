import { cx } from "./classes";

describe("class lists", () => {
  it("join the non-empty texts with one blank", () => {
    expect(cx("a", "", false, null, undefined, "b")).toBe("a b");
  });
});
