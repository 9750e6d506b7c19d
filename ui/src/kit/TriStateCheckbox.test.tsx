import { fireEvent, render, screen } from "@testing-library/react";
import { TriStateCheckbox, triState } from "./TriStateCheckbox";

describe("TriStateCheckbox", () => {
  it.each([
    [0, 0, "none"],
    [3, 0, "none"],
    [0, 5, "none"],
    [2, 5, "some"],
    [5, 5, "all"],
    [6, 5, "all"],
  ] as const)("%i of %i is %s", (selected, total, state) => {
    expect(triState(selected, total)).toBe(state);
  });

  it("asks to select all unless all are selected; shows the mixed state", () => {
    const onChange = vi.fn();
    const { rerender } = render(
      <TriStateCheckbox state={triState(0, 0)} label="Select all" onChange={onChange} />,
    );
    fireEvent.click(screen.getByRole("checkbox", { name: "Select all" }));
    expect(onChange).toHaveBeenLastCalledWith("all");
    rerender(<TriStateCheckbox state="some" label="Select all" onChange={onChange} />);
    const box = screen.getByRole("checkbox") as HTMLInputElement;
    expect(box.indeterminate).toBe(true);
    expect(box).toHaveAttribute("aria-checked", "mixed");
    rerender(<TriStateCheckbox state="all" label="Select all" onChange={onChange} />);
    fireEvent.click(screen.getByRole("checkbox"));
    expect(onChange).toHaveBeenLastCalledWith("none");
    rerender(<TriStateCheckbox state="all" label="Select all" reason="Busy" onChange={onChange} />);
    expect(screen.getByRole("checkbox")).toBeDisabled();
  });
});
