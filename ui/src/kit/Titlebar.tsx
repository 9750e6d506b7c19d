/** The strip of the title-bar inset; it moves the window. */
export function Titlebar() {
  return <div className="titlebar" data-yut-drag-region="" />;
}
