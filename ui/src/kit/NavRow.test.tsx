import { fireEvent, render, screen } from "@testing-library/react";
import { ListRow } from "./List";
import { LinkOpenerProvider } from "./linkOpener";
import { navRowTitle } from "./navRowTitle";
import { NavRow } from "./NavRow";

describe("nav row title", () => {
  it.each([
    [false, "Hint", "3", "Hint"],
    [false, undefined, "3", undefined],
    [true, undefined, undefined, "Codex"],
    [true, "Codex is connected", undefined, "Codex is connected"],
    [true, "Connected to YutAI", "x", "Codex · Connected to YutAI"],
    [true, undefined, "3", "Codex · 3"],
  ] as const)("compact %s, hint %s, status %s", (compact, hint, status, title) => {
    expect(navRowTitle("Codex", compact, hint, status)).toBe(title);
  });
});

describe("NavRow", () => {
  it("a full row shows label, status in its tone, and marks the current item", () => {
    const onClick = vi.fn();
    render(
      <NavRow
        label="Diagnostics"
        status="3"
        tone="warning"
        hint="3 checks"
        current
        onClick={onClick}
      />,
    );
    const row = screen.getByRole("button", { name: "Diagnostics 3" });
    expect(row).toHaveAttribute("aria-current", "page");
    expect(row).toHaveAttribute("title", "3 checks");
    expect(row).toHaveClass("nav-row nav-row--current");
    expect(screen.getByText("3")).toHaveClass("nav-row__status tone--warning");
    fireEvent.click(row);
    expect(onClick).toHaveBeenCalled();
  });

  it("a compact row hides its label and status visually and keeps its accessory out", () => {
    render(
      <NavRow label="Usage" status="Balance $12" compact dimmed accessory={<span>acc</span>} />,
    );
    const row = screen.getByRole("button", { name: "Usage Balance $12" });
    expect(row).toHaveClass("nav-row nav-row--dimmed nav-row--compact");
    expect(row).toHaveAttribute("title", "Usage · Balance $12");
    expect(screen.getByText("Usage")).toHaveClass("visually-hidden");
    expect(screen.queryByText("acc")).toBeNull();
  });

  it("a dot is an image named by the status and titled by the hint", () => {
    render(<NavRow label="Codex" mark="dot" status="Config changed" hint="Rewritten" />);
    const dot = screen.getByRole("img", { name: "Config changed" });
    expect(dot).toHaveAttribute("title", "Rewritten");
  });

  it("with an address the row is a link", () => {
    render(
      <LinkOpenerProvider open={() => undefined}>
        <NavRow label="Console" address="https://example.com" />
      </LinkOpenerProvider>,
    );
    expect(screen.getByRole("link", { name: "Console" })).toHaveAttribute(
      "href",
      "https://example.com",
    );
  });
});

describe("ListRow", () => {
  it("builds its classes and a selectable mono detail", () => {
    const { container } = render(
      <ListRow icon={<span />} title="t" detail="/x" mono reveal below={<p>more</p>} />,
    );
    const row = container.firstElementChild!;
    expect(row.className).toBe("list-row list-row--icon reveals");
    expect(row.querySelector(".list-row__detail")).toHaveClass("mono selectable");
    expect(row.querySelector(".list-row__below")).toHaveTextContent("more");
  });
});
