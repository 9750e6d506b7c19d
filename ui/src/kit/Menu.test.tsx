import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Menu, type MenuItem } from "./Menu";

function setup(items: MenuItem[]) {
  render(
    <>
      <Menu
        items={items}
        align="right"
        trigger={(props) => (
          <button type="button" {...props}>
            More
          </button>
        )}
      />
      <button type="button">Outside</button>
    </>,
  );
  return screen.getByRole("button", { name: "More" });
}

const item = (title: string, extra: Partial<MenuItem> = {}): MenuItem => ({
  title,
  onSelect: vi.fn(),
  ...extra,
});

describe("Menu", () => {
  it("opens on the first enabled item and moves with the arrows, wrapping round", async () => {
    const user = userEvent.setup();
    const trigger = setup([item("Off", { disabled: true }), item("One"), item("Two")]);
    expect(trigger).toHaveAttribute("aria-haspopup", "menu");
    await user.click(trigger);
    expect(trigger).toHaveAttribute("aria-expanded", "true");
    expect(screen.getByRole("menu")).toHaveClass("menu", "menu--right");
    expect(screen.getByRole("menuitem", { name: "One" })).toHaveFocus();
    await user.keyboard("{ArrowDown}");
    expect(screen.getByRole("menuitem", { name: "Two" })).toHaveFocus();
    await user.keyboard("{ArrowDown}");
    expect(screen.getByRole("menuitem", { name: "One" })).toHaveFocus();
    await user.keyboard("{ArrowUp}");
    expect(screen.getByRole("menuitem", { name: "Two" })).toHaveFocus();
  });

  it("Escape closes it, stops there and gives the focus back to the trigger", async () => {
    const user = userEvent.setup();
    const outer = vi.fn();
    window.addEventListener("keydown", outer);
    const trigger = setup([item("One")]);
    await user.click(trigger);
    await user.keyboard("{Escape}");
    window.removeEventListener("keydown", outer);
    expect(screen.queryByRole("menu")).toBeNull();
    expect(trigger).toHaveFocus();
    expect(outer).not.toHaveBeenCalled();
  });

  it("choosing closes, returns the focus, then runs the action", async () => {
    const user = userEvent.setup();
    const chosen = item("One", {
      onSelect: vi.fn(() => {
        expect(screen.getByRole("button", { name: "More" })).toHaveFocus();
      }),
    });
    const trigger = setup([chosen]);
    await user.click(trigger);
    await user.keyboard("{Enter}");
    expect(chosen.onSelect).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("menu")).toBeNull();
    expect(trigger).toHaveFocus();
  });

  it("the focus leaving the anchor closes it without moving the focus back", async () => {
    const user = userEvent.setup();
    setup([item("One")]);
    await user.click(screen.getByRole("button", { name: "More" }));
    await user.click(screen.getByRole("button", { name: "Outside" }));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(screen.getByRole("button", { name: "Outside" })).toHaveFocus();
  });

  it("items are out of the tab order, carry their modifiers, and presses keep the focus", async () => {
    const user = userEvent.setup();
    setup([
      item("Reveal", { icon: "folder", detail: "~/x" }),
      item("Remove", { danger: true, separated: true }),
    ]);
    await user.click(screen.getByRole("button", { name: "More" }));
    const reveal = screen.getByRole("menuitem", { name: /Reveal/ });
    expect(reveal).toHaveAttribute("tabindex", "-1");
    expect(reveal).toHaveClass("menu__item", "menu__item--icon");
    expect(screen.getByRole("menuitem", { name: "Remove" })).toHaveClass(
      "menu__item--danger",
      "menu__item--separated",
    );
    expect(fireEvent.mouseDown(screen.getByRole("menu"))).toBe(false);
    expect(reveal.closest(".menu-anchor")).toHaveAttribute("data-yut-drag-region", "false");
  });
});
