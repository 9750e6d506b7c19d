// Windows shows a scrollbar's thumb only while its element scrolls: every scroll marks the element
// with `is-scrolling` and removes the mark 800 ms after that element's last scroll.

export const SCROLLING_CLASS = "is-scrolling";
export const SCROLL_MARK_MS = 800;

export function installScrollMarker(doc: Document = document): () => void {
  const timers = new Map<Element, ReturnType<typeof setTimeout>>();
  const onScroll = (event: Event) => {
    const target = event.target instanceof Element ? event.target : doc.documentElement;
    target.classList.add(SCROLLING_CLASS);
    const pending = timers.get(target);
    if (pending !== undefined) clearTimeout(pending);
    timers.set(
      target,
      setTimeout(() => {
        timers.delete(target);
        target.classList.remove(SCROLLING_CLASS);
      }, SCROLL_MARK_MS),
    );
  };
  doc.addEventListener("scroll", onScroll, { capture: true, passive: true });
  return () => {
    doc.removeEventListener("scroll", onScroll, { capture: true });
    for (const timer of timers.values()) clearTimeout(timer);
    timers.clear();
  };
}
