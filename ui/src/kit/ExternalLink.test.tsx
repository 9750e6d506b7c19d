import { fireEvent, render, screen } from "@testing-library/react";
import { ExternalLink } from "./ExternalLink";
import { LinkOpenerProvider } from "./linkOpener";

describe("ExternalLink", () => {
  it("hands the address to the opener instead of following it", () => {
    const open = vi.fn();
    render(
      <LinkOpenerProvider open={open}>
        <ExternalLink address="https://example.com/wallet">Top up</ExternalLink>
      </LinkOpenerProvider>,
    );
    const link = screen.getByRole("link", { name: "Top up" });
    expect(link).toHaveClass("link");
    expect(fireEvent.click(link)).toBe(false);
    expect(open).toHaveBeenCalledWith("https://example.com/wallet");
  });
});
