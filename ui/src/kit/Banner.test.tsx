import { fireEvent, render, screen } from "@testing-library/react";
import { Banner, ErrorBanner } from "./Banner";

describe("Banner", () => {
  it.each([
    ["neutral", "banner", "status", "alert"],
    ["warning", "banner banner--warning", "status", "warning"],
    ["danger", "banner banner--danger", "alert", "alert"],
  ] as const)("%s tone", (tone, classes, role, icon) => {
    render(<Banner tone={tone} title="Title" body="Body" detail="line 1" />);
    const banner = screen.getByRole(role);
    expect(banner.className).toBe(classes);
    expect(banner.querySelector("svg")).toHaveAttribute("data-icon", icon);
    expect(banner.querySelector(".banner__text")).toHaveTextContent("Title Body");
    expect(banner.querySelector("pre")).toHaveClass("selectable");
  });

  it("an error banner shows the failure's message and detail, with a retry", () => {
    const retry = vi.fn();
    render(
      <ErrorBanner
        failure={{
          message: "The yut command line exited unexpectedly (exit code ?).",
          detail: "boom",
        }}
        onRetry={retry}
      />,
    );
    const banner = screen.getByRole("alert");
    expect(banner.querySelector(".banner__title")).toHaveTextContent(
      "The yut command line exited unexpectedly (exit code ?).",
    );
    expect(banner.querySelector("pre")).toHaveTextContent("boom");
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(retry).toHaveBeenCalledTimes(1);
  });
});
