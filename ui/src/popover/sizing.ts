// The window height the popover asks the shell for.

export interface Measures {
  /** The panel's outer height. */
  panel: number;
  /** The scrolling body's inner height. */
  viewport: number;
  /** The content's outer height. */
  content: number;
}

/** Header, footer and their lines plus the whole content: everything shows without scrolling. */
export function popoverHeight({ panel, viewport, content }: Measures): number {
  return Math.ceil(panel - viewport + content);
}
