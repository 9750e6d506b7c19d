import { render } from "@testing-library/react";
import { Icon, ICON_NAMES } from "./icons";

describe("icons", () => {
  it("has the 44 glyphs; check and ring draw heavier; all hidden from assistive technology", () => {
    expect(ICON_NAMES).toHaveLength(44);
    const { container } = render(
      <>
        {ICON_NAMES.map((name) => (
          <Icon key={name} name={name} />
        ))}
      </>,
    );
    const svgs = Array.from(container.querySelectorAll("svg"));
    expect(svgs.every((svg) => svg.getAttribute("aria-hidden") === "true")).toBe(true);
    expect(svgs.every((svg) => svg.getAttribute("width") === "16")).toBe(true);
    const heavy = svgs.filter((svg) => svg.getAttribute("stroke-width") === "3");
    expect(heavy.map((svg) => svg.getAttribute("data-icon"))).toEqual(["check", "ring"]);
  });
});
