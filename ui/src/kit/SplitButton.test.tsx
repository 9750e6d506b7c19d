import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { SplitButton } from "./SplitButton";

describe("SplitButton", () => {
  const base = {
    primary: true,
    enabled: true,
    busy: false,
    label: "Open in a terminal",
    onOpen: vi.fn(),
    onChoose: vi.fn(),
  };

  it("without projects is one button that chooses a folder", () => {
    const onChoose = vi.fn();
    render(<SplitButton {...base} projects={[]} onChoose={onChoose} />);
    fireEvent.click(screen.getByRole("button", { name: "Open in a terminal" }));
    expect(onChoose).toHaveBeenCalled();
    expect(screen.queryByRole("button", { name: "Choose another project" })).toBeNull();
  });

  it("with one project still has the toggle, whose menu holds it and Choose a folder", async () => {
    const user = userEvent.setup();
    const onOpen = vi.fn();
    render(
      <SplitButton
        {...base}
        onOpen={onOpen}
        projects={[{ name: "site", dir: "/home/ann/site", shownDir: "~/site" }]}
      />,
    );
    await user.click(screen.getByRole("button", { name: "Open a terminal in site" }));
    expect(onOpen).toHaveBeenLastCalledWith("/home/ann/site");
    await user.click(screen.getByRole("button", { name: "Choose another project" }));
    const items = screen.getAllByRole("menuitem");
    expect(items.map((item) => item.textContent)).toEqual(["site~/site", "Choose a folder"]);
    expect(items[1]).toHaveClass("menu__item--accent");
  });

  it("while busy says so and the toggle is disabled", () => {
    render(
      <SplitButton
        {...base}
        busy
        projects={[{ name: "site", dir: "/p/site", shownDir: "/p/site" }]}
      />,
    );
    expect(screen.getByRole("button", { name: "Opening a terminal" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Choose another project" })).toBeDisabled();
  });
});
