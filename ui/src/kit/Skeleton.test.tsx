import { readFileSync } from "node:fs";
import { join } from "node:path";
import { render, screen } from "@testing-library/react";
import { Skeleton } from "./Skeleton";

describe("Skeleton", () => {
  it("keeps at least one bar and names itself for assistive technology", () => {
    render(<Skeleton lines={0} label="Loading sessions" />);
    const status = screen.getByRole("status");
    expect(status).toHaveTextContent("Loading sessions");
    expect(status.querySelectorAll(".skeleton__bar")).toHaveLength(1);
  });

  it("draws the odd bars short and the even bars long", () => {
    const style = document.createElement("style");
    style.textContent = readFileSync(join(__dirname, "../styles/kit/skeleton.css"), "utf8");
    document.head.append(style);
    try {
      const { container } = render(<Skeleton lines={3} label="Loading" />);
      const bars = Array.from(container.querySelectorAll(".skeleton__bar"));
      expect(bars.map((bar) => getComputedStyle(bar).width)).toEqual(["55%", "80%", "55%"]);
    } finally {
      style.remove();
    }
  });
});
