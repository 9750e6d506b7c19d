import { render, screen } from "@testing-library/react";
import { BrandLogo } from "./BrandLogo";

describe("BrandLogo", () => {
  it("draws both themes' forms inline at the drawing's own size, named once per form", () => {
    const { container } = render(<BrandLogo kind="wordmark" className="x" label="YUT" />);
    const [light, dark] = Array.from(container.querySelectorAll("svg"));
    expect(light).toHaveClass("brand-logo", "brand-logo--light", "x");
    expect(dark).toHaveClass("brand-logo", "brand-logo--dark", "x");
    for (const form of [light, dark]) {
      expect(form).toHaveAttribute("viewBox", "0 0 76 24");
      expect(form).toHaveAttribute("width", "76");
      expect(form).toHaveAttribute("height", "24");
      expect(form!.querySelector("path")).not.toBeNull();
    }
    expect(screen.getAllByRole("img", { name: "YUT" })).toHaveLength(2);
    expect(container.querySelector("img")).toBeNull();
  });

  it("without a label is hidden from assistive technology", () => {
    const { container } = render(<BrandLogo kind="mark" />);
    const forms = Array.from(container.querySelectorAll("svg"));
    expect(forms).toHaveLength(2);
    for (const form of forms) {
      expect(form).toHaveAttribute("aria-hidden", "true");
      expect(form).toHaveAttribute("width", "24");
    }
  });
});
