// Development only: what a person would see as broken layout in the rendered window: the page
// wider than the window, elements sticking out of it, and text cut off (clipped or ellipsised).

function ownText(element: Element): string {
  return Array.from(element.childNodes)
    .filter((node) => node.nodeType === Node.TEXT_NODE)
    .map((node) => node.textContent ?? "")
    .join("")
    .trim();
}

function describe(element: Element): string {
  const classes = element.getAttribute("class") ?? "";
  return `${element.tagName.toLowerCase()}.${classes.split(" ").join(".")} "${ownText(element).slice(0, 40)}"`;
}

export function layoutIssues(root: Element): string[] {
  const issues: string[] = [];
  const width = window.innerWidth;
  if (document.documentElement.scrollWidth > width) {
    issues.push(`page ${document.documentElement.scrollWidth}px wide in a ${width}px window`);
  }
  for (const element of Array.from(root.querySelectorAll("*"))) {
    if (element.closest(".visually-hidden, [hidden]") !== null) continue;
    const box = element.getBoundingClientRect();
    if (box.width === 0 && box.height === 0) continue;
    if (box.right > width + 0.5 || box.left < -0.5) {
      issues.push(
        `sticks out: ${describe(element)} ${Math.round(box.left)}..${Math.round(box.right)}`,
      );
    }
    if (!(element instanceof HTMLElement) || ownText(element) === "") continue;
    if (element.scrollWidth > element.clientWidth + 1 && element.clientWidth > 0) {
      issues.push(`text cut: ${describe(element)} ${element.scrollWidth}>${element.clientWidth}`);
    }
    const style = getComputedStyle(element);
    if (style.overflowY !== "visible" && element.scrollHeight > element.clientHeight + 1) {
      issues.push(`text cut vertically: ${describe(element)}`);
    }
  }
  return issues;
}
