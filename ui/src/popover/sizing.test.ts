import { popoverHeight } from "./sizing";

describe("the popover's height", () => {
  it("adds the whole content to the frame around the body and rounds up", () => {
    // A panel of 420 whose body shows 330 of its content: header and footer take 90.
    expect(popoverHeight({ panel: 420, viewport: 330, content: 512.2 })).toBe(603);
    expect(popoverHeight({ panel: 420, viewport: 330, content: 100 })).toBe(190);
  });
});
