import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Dialog } from "./Dialog";
import { IconButton } from "./IconButton";
import { Tooltip } from "./Tooltip";

// Timing tests drive fake timers; the keyboard tests use real ones, which user-event needs.
const fakeTimers = () => vi.useFakeTimers();
afterEach(() => vi.useRealTimers());

/** A button under the tooltip "Refresh"; gives the anchor. */
function renderAnchor(): HTMLElement {
  render(
    <Tooltip text="Refresh">
      <button type="button">r</button>
    </Tooltip>,
  );
  return screen.getByRole("button").parentElement!;
}

/** The pointer rests on the anchor long enough to show its tooltip. */
function hover(anchor: HTMLElement): void {
  fireEvent.pointerEnter(anchor);
  act(() => vi.advanceTimersByTime(400));
}

describe("Tooltip", () => {
  it("shows after the pointer rests 400 ms, and not before", async () => {
    fakeTimers();
    fireEvent.pointerEnter(renderAnchor());
    act(() => vi.advanceTimersByTime(399));
    expect(screen.queryByText("Refresh")).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByText("Refresh")).toHaveAttribute("role", "tooltip");
  });

  it("renders at the document's end, outside a transformed ancestor", () => {
    fakeTimers();
    render(
      <div style={{ transform: "translateX(-50%)" }} data-testid="moved">
        <Tooltip text="Close">
          <button type="button">x</button>
        </Tooltip>
      </div>,
    );
    hover(screen.getByText("x").parentElement!);
    const tip = screen.getByText("Close");
    expect(tip.parentElement).toBe(document.body);
    expect(screen.getByTestId("moved")).not.toContainElement(tip);
  });

  it("leaving before the delay cancels the showing", () => {
    fakeTimers();
    const anchor = renderAnchor();
    fireEvent.pointerEnter(anchor);
    act(() => vi.advanceTimersByTime(300));
    fireEvent.pointerLeave(anchor);
    act(() => vi.advanceTimersByTime(500));
    expect(screen.queryByText("Refresh")).toBeNull();
  });

  it("keeps one tooltip in the window: hovering a second dismisses the first", () => {
    fakeTimers();
    render(
      <>
        <Tooltip text="First">
          <button type="button">1</button>
        </Tooltip>
        <Tooltip text="Second">
          <button type="button">2</button>
        </Tooltip>
      </>,
    );
    hover(screen.getByText("1").parentElement!);
    hover(screen.getByText("2").parentElement!);
    expect(screen.queryByText("First")).toBeNull();
    expect(screen.getByText("Second")).toBeInTheDocument();
  });

  it("shows at once for keyboard focus and stays when the pointer leaves", async () => {
    const user = userEvent.setup();
    render(
      <Tooltip text="Refresh" shortcut="Ctrl+R">
        <button type="button">r</button>
      </Tooltip>,
    );
    await user.tab();
    const tip = screen.getByRole("tooltip", { hidden: true });
    expect(tip).toHaveTextContent("Refresh Ctrl+R");
    expect(tip.querySelector("kbd")).toHaveTextContent("Ctrl+R");
    fireEvent.pointerLeave(screen.getByRole("button").parentElement!);
    expect(screen.getByText("Refresh")).toBeInTheDocument();
  });

  it("a mouse press dismisses it until the pointer leaves and comes back", () => {
    fakeTimers();
    const anchor = renderAnchor();
    hover(anchor);
    fireEvent.mouseDown(anchor);
    expect(screen.queryByText("Refresh")).toBeNull();
    hover(anchor);
    expect(screen.queryByText("Refresh")).toBeNull();
    fireEvent.pointerLeave(anchor);
    hover(anchor);
    expect(screen.getByText("Refresh")).toBeInTheDocument();
  });

  it("Escape closes the tooltip and not the dialog beneath it", async () => {
    const user = userEvent.setup();
    const onCancel = vi.fn();
    render(
      <Dialog title="Remove" onCancel={onCancel}>
        <IconButton icon="copy" label="Copy" />
      </Dialog>,
    );
    // The dialog opens on Cancel, the last control; Tab wraps round to the first.
    await user.tab();
    expect(screen.getByRole("button", { name: "Copy" })).toHaveFocus();
    expect(screen.getByRole("tooltip", { hidden: true })).toHaveTextContent("Copy");
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("tooltip", { hidden: true })).toBeNull();
    expect(onCancel).not.toHaveBeenCalled();
    await user.keyboard("{Escape}");
    expect(onCancel).toHaveBeenCalledTimes(1);
  });

  it("a scroll anywhere dismisses it", () => {
    fakeTimers();
    const anchor = renderAnchor();
    hover(anchor);
    fireEvent.scroll(document);
    expect(screen.queryByText("Refresh")).toBeNull();
  });

  it("with an id the element exists while hidden; without, it is hidden from assistive technology", () => {
    fakeTimers();
    const { rerender } = render(
      <Tooltip text="Why" id="why">
        <button type="button">r</button>
      </Tooltip>,
    );
    const hidden = document.getElementById("why");
    expect(hidden).not.toBeNull();
    expect(hidden).not.toBeVisible();
    rerender(
      <Tooltip text="Why">
        <button type="button">r</button>
      </Tooltip>,
    );
    fireEvent.pointerEnter(screen.getByRole("button").parentElement!);
    act(() => vi.advanceTimersByTime(400));
    expect(screen.getByText("Why")).toHaveAttribute("aria-hidden", "true");
  });

  it("without a text the content stands alone", () => {
    const { container } = render(
      <Tooltip text="">
        <button type="button">r</button>
      </Tooltip>,
    );
    expect(container.innerHTML).toBe('<button type="button">r</button>');
  });
});
