import { createBridge } from "../platform/bridge";
import { createFakeIpc } from "../platform/fakeIpc";
import { linkOpener } from "./openLink";

describe("the kit's link opener", () => {
  it("logs a refused address", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const bridge = createBridge({ ipc: createFakeIpc(), userAgent: "Windows" });
    linkOpener(bridge.openUrl)("http://example.com");
    await vi.waitFor(() =>
      expect(error).toHaveBeenCalledWith(
        "external link: could not open",
        "http://example.com",
        expect.objectContaining({ message: expect.stringMatching(/non-https/) }),
      ),
    );
    error.mockRestore();
  });
});
