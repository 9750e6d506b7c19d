import { readFileSync } from "node:fs";
import { join } from "node:path";
import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { AgentIcon, initials } from "./AgentIcon";
import { Banner, ErrorBanner } from "./Banner";
import { cx } from "./classes";
import { Button, ExternalLink, Skeleton, Spinner } from "./controls";
import { IconButton } from "./IconButton";
import { LinkOpenerProvider } from "./linkOpener";
import { Icon, ICON_NAMES } from "./icons";
import { SplitButton } from "./SplitButton";
import { TriStateCheckbox, triState } from "./TriStateCheckbox";

describe("class lists", () => {
  it("join the non-empty texts with one blank", () => {
    expect(cx("a", "", false, null, undefined, "b")).toBe("a b");
  });
});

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

describe("Spinner and Button", () => {
  it("a labelled spinner is a status; an unlabelled one is hidden", () => {
    const { container } = render(
      <>
        <Spinner />
        <Spinner size="large" label={null} />
      </>,
    );
    expect(screen.getByRole("status", { name: "In progress" })).toHaveClass("spinner");
    expect(container.querySelector(".spinner--large")).toHaveAttribute("aria-hidden", "true");
  });

  it("a busy button is disabled, marked busy, and shows a spinner in place of its icon", () => {
    render(
      <Button variant="primary" size="small" icon="plug" busy>
        Connect
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Connect" });
    expect(button).toHaveClass("button button--primary button--small");
    expect(button).toBeDisabled();
    expect(button).toHaveAttribute("aria-busy", "true");
    expect(button).toHaveAttribute("type", "button");
    expect(button.querySelector(".spinner")).not.toBeNull();
    expect(button.querySelector("[data-icon]")).toBeNull();
  });
});

describe("IconButton", () => {
  it("names itself with its shortcut and shows the shortcut in the tooltip", async () => {
    const user = userEvent.setup();
    render(<IconButton icon="collapse" label="Collapse the sidebar" shortcut="Ctrl+\" />);
    const button = screen.getByRole("button", { name: "Collapse the sidebar Ctrl+\\" });
    expect(button).not.toHaveAttribute("aria-describedby");
    await user.tab();
    expect(screen.getByRole("tooltip", { hidden: true })).toHaveTextContent(
      "Collapse the sidebar Ctrl+\\",
    );
  });

  it("with a reason, the tooltip says it, is named by it and has no shortcut", () => {
    render(
      <IconButton
        icon="trash"
        label="Delete"
        reason="Another operation is in progress"
        shortcut="Del"
        describedBy="extra"
        disabled
        size="small"
        variant="danger"
      />,
    );
    const button = screen.getByRole("button", { name: "Delete Del" });
    expect(button).toBeDisabled();
    expect(button).toHaveClass("icon-button icon-button--small icon-button--danger");
    const [extra, tip] = button.getAttribute("aria-describedby")!.split(" ");
    expect(extra).toBe("extra");
    expect(document.getElementById(tip!)).toHaveTextContent(/^Another operation is in progress$/);
    expect(button.querySelector("svg")).toHaveAttribute("width", "14");
  });

  it("busy disables it and pressed is exposed", () => {
    render(<IconButton icon="eye" label="Show" busy pressed />);
    const button = screen.getByRole("button", { name: "Show" });
    expect(button).toBeDisabled();
    expect(button).toHaveAttribute("aria-pressed", "true");
    expect(button.querySelector(".spinner")).not.toBeNull();
  });
});

describe("ExternalLink", () => {
  it("hands the address to the opener instead of following it", () => {
    const open = vi.fn();
    render(
      <LinkOpenerProvider open={open}>
        <ExternalLink address="https://example.com/wallet">Top up</ExternalLink>
      </LinkOpenerProvider>,
    );
    const link = screen.getByRole("link", { name: "Top up" });
    expect(link).toHaveClass("link");
    expect(fireEvent.click(link)).toBe(false);
    expect(open).toHaveBeenCalledWith("https://example.com/wallet");
  });
});

describe("Banner", () => {
  it.each([
    ["neutral", "banner", "status", "alert"],
    ["warning", "banner banner--warning", "status", "warning"],
    ["danger", "banner banner--danger", "alert", "alert"],
  ] as const)("%s tone", (tone, classes, role, icon) => {
    render(<Banner tone={tone} title="Title" body="Body" detail="line 1" />);
    const banner = screen.getByRole(role);
    expect(banner.className).toBe(classes);
    expect(banner.querySelector("svg")).toHaveAttribute("data-icon", icon);
    expect(banner.querySelector(".banner__text")).toHaveTextContent("Title Body");
    expect(banner.querySelector("pre")).toHaveClass("selectable");
  });

  it("an error banner shows the failure's message and detail, with a retry", () => {
    const retry = vi.fn();
    render(
      <ErrorBanner
        failure={{
          message: "The yut command line exited unexpectedly (exit code ?).",
          detail: "boom",
        }}
        onRetry={retry}
      />,
    );
    const banner = screen.getByRole("alert");
    expect(banner.querySelector(".banner__title")).toHaveTextContent(
      "The yut command line exited unexpectedly (exit code ?).",
    );
    expect(banner.querySelector("pre")).toHaveTextContent("boom");
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(retry).toHaveBeenCalledTimes(1);
  });
});

describe("Skeleton", () => {
  it("keeps at least one bar and names itself for assistive technology", () => {
    render(<Skeleton lines={0} label="Loading sessions" />);
    const status = screen.getByRole("status");
    expect(status).toHaveTextContent("Loading sessions");
    expect(status.querySelectorAll(".skeleton__bar")).toHaveLength(1);
  });

  it("draws the odd bars short and the even bars long", () => {
    const style = document.createElement("style");
    style.textContent = readFileSync(join(__dirname, "../styles/kit.css"), "utf8");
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
    expect(claude!.querySelector("img")).toHaveAttribute("alt", "");
    const badge = claude!.querySelector("[data-badge]");
    expect(badge).toHaveAttribute("data-badge", "terminal");
    expect(badge).toHaveAttribute("width", "10");
    expect(codex!.querySelector("mask")).not.toBeNull();
    expect(codex!.querySelector("[data-badge]")).toBeNull();
    expect(qwen!.querySelector(".agent-glyph__plate")).not.toBeNull();
  });
});
