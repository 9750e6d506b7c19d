import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { IconButton } from "./IconButton";

describe("IconButton", () => {
  it("names itself with its shortcut and shows the shortcut in the tooltip", async () => {
    const user = userEvent.setup();
    render(<IconButton icon="collapse" label="Collapse the sidebar" shortcut="Ctrl+\" />);
    const button = screen.getByRole("button", { name: "Collapse the sidebar Ctrl+\\" });
    expect(button).not.toHaveAttribute("aria-describedby");
    await user.tab();
    expect(screen.getByRole("tooltip", { hidden: true })).toHaveTextContent(
      "Collapse the sidebar Ctrl+\\",
    );
  });

  it("with a reason, the tooltip says it, is named by it and has no shortcut", () => {
    render(
      <IconButton
        icon="trash"
        label="Delete"
        reason="Another operation is in progress"
        shortcut="Del"
        describedBy="extra"
        disabled
        size="small"
        variant="danger"
      />,
    );
    const button = screen.getByRole("button", { name: "Delete Del" });
    expect(button).toBeDisabled();
    expect(button).toHaveClass("icon-button icon-button--small icon-button--danger");
    const [extra, tip] = button.getAttribute("aria-describedby")!.split(" ");
    expect(extra).toBe("extra");
    expect(document.getElementById(tip!)).toHaveTextContent(/^Another operation is in progress$/);
    expect(button.querySelector("svg")).toHaveAttribute("width", "14");
  });

  it("busy disables it and pressed is exposed", () => {
    render(<IconButton icon="eye" label="Show" busy pressed />);
    const button = screen.getByRole("button", { name: "Show" });
    expect(button).toBeDisabled();
    expect(button).toHaveAttribute("aria-pressed", "true");
    expect(button.querySelector(".spinner")).not.toBeNull();
  });
});
