// Whether the last input was the keyboard: a focus that follows a key press is keyboard-visible,
// one that follows a pointer press is not. Tracked once per page, in the capture phase.

let keyboard = false;
let installed = false;

function install(): void {
  if (installed || typeof document === "undefined") return;
  installed = true;
  document.addEventListener("keydown", () => (keyboard = true), true);
  const pointer = () => (keyboard = false);
  document.addEventListener("mousedown", pointer, true);
  document.addEventListener("pointerdown", pointer, true);
}

/** True when the focus now showing was brought by the keyboard. */
export function focusIsKeyboardVisible(): boolean {
  install();
  return keyboard;
}

install();
