import { render, screen } from "@testing-library/react";
import { Button } from "./Button";
import { Spinner } from "./Spinner";

describe("Spinner and Button", () => {
  it("a labelled spinner is a status; an unlabelled one is hidden", () => {
    const { container } = render(
      <>
        <Spinner />
        <Spinner size="large" label={null} />
      </>,
    );
    expect(screen.getByRole("status", { name: "In progress" })).toHaveClass("spinner");
    expect(container.querySelector(".spinner--large")).toHaveAttribute("aria-hidden", "true");
  });

  it("a busy button is disabled, marked busy, and shows a spinner in place of its icon", () => {
    render(
      <Button variant="primary" size="small" icon="plug" busy>
        Connect
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Connect" });
    expect(button).toHaveClass("button button--primary button--small");
    expect(button).toBeDisabled();
    expect(button).toHaveAttribute("aria-busy", "true");
    expect(button).toHaveAttribute("type", "button");
    expect(button.querySelector(".spinner")).not.toBeNull();
    expect(button.querySelector("[data-icon]")).toBeNull();
  });
});
