import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { Button } from "./Button";
import { ConfirmDialog, Dialog } from "./Dialog";
import { focusablesIn, nextFocus } from "./focusables";

function Opener({ withIcon = false }: { withIcon?: boolean }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <Button onClick={() => setOpen(true)}>Open</Button>
      {open ? (
        <Dialog
          title="Delete sessions"
          description="They cannot be restored."
          {...(withIcon ? { icon: "trash" as const } : {})}
          onCancel={() => setOpen(false)}
          confirm={<Button variant="danger">Delete</Button>}
        >
          <input aria-label="Name" />
        </Dialog>
      ) : null}
    </>
  );
}

describe("Dialog", () => {
  it("focuses Cancel on opening and gives the focus back on closing", async () => {
    const user = userEvent.setup();
    render(<Opener />);
    await user.click(screen.getByRole("button", { name: "Open" }));
    const dialog = screen.getByRole("dialog", { name: "Delete sessions" });
    expect(dialog).toHaveAttribute("aria-modal", "true");
    expect(screen.getByRole("button", { name: "Cancel" })).toHaveFocus();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("button", { name: "Open" })).toHaveFocus();
  });

  it("keeps Tab and Shift+Tab inside, wrapping round", async () => {
    const user = userEvent.setup();
    render(<Opener />);
    await user.click(screen.getByRole("button", { name: "Open" }));
    await user.tab();
    expect(screen.getByRole("button", { name: "Delete" })).toHaveFocus();
    await user.tab();
    expect(screen.getByRole("textbox", { name: "Name" })).toHaveFocus();
    await user.tab({ shift: true });
    expect(screen.getByRole("button", { name: "Delete" })).toHaveFocus();
  });

  it("a press on the backdrop cancels; a press inside does not", async () => {
    const onCancel = vi.fn();
    render(<Dialog title="T" onCancel={onCancel} />);
    fireEvent.mouseDown(screen.getByRole("dialog"));
    expect(onCancel).not.toHaveBeenCalled();
    fireEvent.mouseDown(screen.getByRole("dialog").parentElement!);
    expect(onCancel).toHaveBeenCalledTimes(1);
  });

  it("lays out a plain dialog without an icon and a described one with it", async () => {
    const user = userEvent.setup();
    const { unmount } = render(<Opener />);
    await user.click(screen.getByRole("button", { name: "Open" }));
    let dialog = screen.getByRole("dialog");
    expect(dialog.parentElement).toHaveClass("dialog", "dialog--plain");
    expect(dialog.querySelector(".dialog__content .dialog__description")).not.toBeNull();
    unmount();
    render(<Opener withIcon />);
    await user.click(screen.getByRole("button", { name: "Open" }));
    dialog = screen.getByRole("dialog");
    expect(dialog.parentElement).not.toHaveClass("dialog--plain");
    expect(dialog).toHaveAccessibleDescription("They cannot be restored.");
  });

  it("a cancel reason disables Cancel, says why, and the dialog takes the focus", () => {
    render(<Dialog title="T" cancelReason="Deleting now" onCancel={() => undefined} />);
    const cancel = screen.getByRole("button", { name: "Cancel" });
    expect(cancel).toBeDisabled();
    expect(cancel.parentElement).toHaveAttribute("title", "Deleting now");
    expect(screen.getByRole("dialog")).toHaveFocus();
  });
});

describe("focus order", () => {
  it("Shift+Tab with nothing focused goes to the last; with no focusable nothing", () => {
    document.body.innerHTML =
      '<div id="c"><a href="#x">a</a><button disabled>b</button><span tabindex="-1">c</span><summary>s</summary><input /></div>';
    const items = focusablesIn(document.getElementById("c")!);
    expect(items.map((item) => item.tagName)).toEqual(["A", "SUMMARY", "INPUT"]);
    expect(nextFocus(items, null, true)?.tagName).toBe("INPUT");
    expect(nextFocus(items, null, false)?.tagName).toBe("A");
    expect(nextFocus(items, items[2]!, false)?.tagName).toBe("A");
    expect(nextFocus([], null, false)).toBeUndefined();
  });
});

describe("ConfirmDialog", () => {
  it("shows points with warnings, a footnote and a danger confirm", async () => {
    const user = userEvent.setup();
    const onConfirm = vi.fn();
    render(
      <ConfirmDialog
        title="Disconnect"
        body="Codex goes back to its own settings."
        points={[
          { title: "Sessions", body: "Kept" },
          { title: "Keys", body: "Removed", warning: true },
        ]}
        footnote="You can connect again."
        confirmLabel="Disconnect"
        danger
        onConfirm={onConfirm}
        onCancel={() => undefined}
      />,
    );
    const items = screen.getAllByRole("listitem");
    expect(items[1]).toHaveClass("points__item--warning");
    expect(items[0]).not.toHaveClass("points__item--warning");
    expect(screen.getByText("You can connect again.")).toHaveClass("note");
    const confirm = screen.getByRole("button", { name: "Disconnect" });
    expect(confirm).toHaveClass("button", "button--danger");
    await user.click(confirm);
    expect(onConfirm).toHaveBeenCalledTimes(1);
  });
});
