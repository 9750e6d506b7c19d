import { render } from "@testing-library/react";
import { AgentIcon, initials } from "./AgentIcon";

describe("AgentIcon", () => {
  it.each([
    ["  ", "?"],
    ["ab", "Ab"],
    ["  zED agent", "Ze"],
    ["😀x", "😀x"],
    ["é", "É"],
  ])("initials of %j are %j", (name, expected) => {
    expect(initials(name)).toBe(expected);
  });

  it("an id outside the logo table shows initials at half the size", () => {
    const { container } = render(<AgentIcon agent={{ id: "toString", name: "ab" }} size={20} />);
    const text = container.querySelector("text");
    expect(text).toHaveTextContent("Ab");
    expect(text).toHaveAttribute("font-size", "10");
    expect(container.firstElementChild).toHaveAttribute("aria-hidden", "true");
  });

  it("draws each logo as its table says, with a badge where the agent has one", () => {
    const { container } = render(
      <>
        <AgentIcon agent={{ id: "claude-code", name: "Claude Code" }} size={20} />
        <AgentIcon agent={{ id: "codex", name: "Codex" }} />
        <AgentIcon agent={{ id: "qwen", name: "Qwen Code" }} />
      </>,
    );
    const [claude, codex, qwen] = Array.from(container.querySelectorAll(".agent-icon"));
    // Drawn inline: no logo is loaded as an image of its own.
    expect(container.querySelector("img, image")).toBeNull();
    expect(claude!.querySelector("svg.agent-glyph")).toHaveAttribute("viewBox", "0 0 24 24");
    expect(claude!.querySelector("svg.agent-glyph path")).not.toBeNull();
    const badge = claude!.querySelector("[data-badge]");
    expect(badge).toHaveAttribute("data-badge", "terminal");
    expect(badge).toHaveAttribute("width", "10");
    const mask = codex!.querySelector("mask");
    expect(mask!.querySelector("path")).not.toBeNull();
    expect(codex!.querySelector("rect[mask]")).toHaveAttribute("mask", `url(#${mask!.id})`);
    expect(codex!.querySelector("[data-badge]")).toBeNull();
    expect(qwen!.querySelector(".logo-glyph__plate")).not.toBeNull();
    expect(qwen!.querySelector("svg svg")).toHaveAttribute("width", "76");
  });
});
