import { act, fireEvent, render, screen } from "@testing-library/react";
import type { Toast } from "../messages/toast";
import { Toasts } from "./Toasts";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const toast = (fields: Partial<Toast> & { id: number }): Toast => ({
  tone: "success",
  message: `Toast ${fields.id}`,
  ...fields,
});

describe("Toasts", () => {
  it("dismisses after 5 s, after 9 s with an action, never when lasting", () => {
    const onDismiss = vi.fn();
    render(
      <Toasts
        onDismiss={onDismiss}
        toasts={[
          toast({ id: 1 }),
          toast({ id: 2, action: { label: "Undo", run: () => undefined } }),
          toast({ id: 3, lasting: true }),
        ]}
      />,
    );
    act(() => vi.advanceTimersByTime(4_999));
    expect(onDismiss).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onDismiss.mock.calls).toEqual([[1]]);
    act(() => vi.advanceTimersByTime(3_999));
    expect(onDismiss.mock.calls).toEqual([[1]]);
    act(() => vi.advanceTimersByTime(1));
    expect(onDismiss.mock.calls).toEqual([[1], [2]]);
    act(() => vi.advanceTimersByTime(600_000));
    expect(onDismiss.mock.calls).toEqual([[1], [2]]);
  });

  it("restarts a toast's timer when the dismiss callback changes", () => {
    const first = vi.fn();
    const second = vi.fn();
    const { rerender } = render(<Toasts onDismiss={first} toasts={[toast({ id: 1 })]} />);
    act(() => vi.advanceTimersByTime(4_000));
    rerender(<Toasts onDismiss={second} toasts={[toast({ id: 1 })]} />);
    act(() => vi.advanceTimersByTime(4_000));
    expect(first).not.toHaveBeenCalled();
    expect(second).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1_000));
    expect(second).toHaveBeenCalledWith(1);
  });

  it("an action dismisses the toast first, then runs; close dismisses", () => {
    const order: string[] = [];
    render(
      <Toasts
        onDismiss={(id) => order.push(`dismiss ${id}`)}
        toasts={[
          toast({
            id: 7,
            tone: "warning",
            action: { label: "Undo", run: () => order.push("run") },
          }),
        ]}
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: "Undo" }));
    expect(order).toEqual(["dismiss 7", "run"]);
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(order).toEqual(["dismiss 7", "run", "dismiss 7"]);
  });

  it("is a polite status region stacking toasts in order, with the tone's icon", () => {
    render(
      <Toasts
        onDismiss={() => undefined}
        toasts={[toast({ id: 1 }), toast({ id: 2, tone: "warning" })]}
      />,
    );
    const region = screen.getByRole("status");
    expect(region).toHaveAttribute("aria-live", "polite");
    const shown = Array.from(region.querySelectorAll(".toast"));
    expect(shown.map((element) => element.textContent)).toEqual(["Toast 1", "Toast 2"]);
    expect(shown.map((element) => element.querySelector("svg")?.getAttribute("data-icon"))).toEqual(
      ["check", "warning"],
    );
  });
});
