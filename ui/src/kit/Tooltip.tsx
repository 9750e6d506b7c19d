import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type ReactNode,
  type CSSProperties,
} from "react";
import { createPortal } from "react-dom";
import { focusIsKeyboardVisible } from "./focusModality";
import {
  placeTooltip,
  tooltipTransition,
  TOOLTIP_DELAY_MS,
  type Placement,
  type TooltipEvent,
  type TooltipState,
} from "./tooltipRules";

export interface TooltipProps {
  /** Without a text the content stands alone. */
  text?: string | null | undefined;
  /** Given, the tooltip element exists even while hidden, so controls can name it. */
  id?: string | undefined;
  shortcut?: string | null | undefined;
  children?: ReactNode;
}

// Only one tooltip is shown in the window: showing one dismisses the one shown before.
let dismissShown: (() => void) | null = null;

export function Tooltip({ text, id, shortcut, children }: TooltipProps) {
  if (text === undefined || text === null || text === "") return <>{children}</>;
  return (
    <TooltipAnchor text={text} id={id} shortcut={shortcut}>
      {children}
    </TooltipAnchor>
  );
}

function TooltipAnchor({ text, id, shortcut, children }: TooltipProps & { text: string }) {
  const [state, setState] = useState<TooltipState>("hidden");
  const [placement, setPlacement] = useState<Placement | null>(null);
  const anchor = useRef<HTMLSpanElement>(null);
  const tip = useRef<HTMLSpanElement>(null);
  const send = useCallback(
    (event: TooltipEvent) => setState((current) => tooltipTransition(current, event)),
    [],
  );
  const shown = state === "shown";

  useEffect(() => {
    if (state !== "waiting") return undefined;
    const timer = setTimeout(() => send("elapsed"), TOOLTIP_DELAY_MS);
    return () => clearTimeout(timer);
  }, [state, send]);

  useEffect(() => {
    if (!shown) return undefined;
    const dismiss = () => send("dismiss");
    dismissShown?.();
    dismissShown = dismiss;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      // Escape closes the tooltip alone, not the dialog or menu beneath it.
      event.stopPropagation();
      dismiss();
    };
    const onBlur = (event: FocusEvent) => {
      if (event.target === window) dismiss();
    };
    window.addEventListener("keydown", onKey, true);
    window.addEventListener("scroll", dismiss, true);
    window.addEventListener("blur", onBlur);
    return () => {
      window.removeEventListener("keydown", onKey, true);
      window.removeEventListener("scroll", dismiss, true);
      window.removeEventListener("blur", onBlur);
      if (dismissShown === dismiss) dismissShown = null;
    };
  }, [shown, send]);

  useLayoutEffect(() => {
    if (!shown || anchor.current === null || tip.current === null) return;
    const box = anchor.current.getBoundingClientRect();
    const size = tip.current.getBoundingClientRect();
    setPlacement(
      placeTooltip(
        { top: box.top, bottom: box.bottom, left: box.left, width: box.width },
        { width: size.width, height: size.height },
        { width: window.innerWidth, height: window.innerHeight },
      ),
    );
  }, [shown, text, shortcut]);

  const onPointerLeave = () => {
    const focused = document.activeElement;
    const keepForFocus =
      shown &&
      focused !== null &&
      anchor.current?.contains(focused) === true &&
      focusIsKeyboardVisible();
    if (!keepForFocus) send("leave");
  };

  // Coordinates are measured at run time; they are the one thing a stylesheet cannot know.
  const position: CSSProperties | undefined =
    shown && placement !== null ? { top: placement.top, left: placement.left } : undefined;

  return (
    <span
      ref={anchor}
      className="tooltip-anchor"
      onPointerEnter={() => send("enter")}
      onPointerLeave={onPointerLeave}
      onFocus={() => {
        if (focusIsKeyboardVisible()) send("focus");
      }}
      onBlur={() => send("blur")}
      onMouseDown={() => send("dismiss")}
      onClick={() => send("dismiss")}
    >
      {children}
      {/* At the document's end, where no transformed ancestor can move its fixed position. */}
      {(shown || id !== undefined) &&
        createPortal(
          <span
            ref={tip}
            role="tooltip"
            id={id}
            className="tooltip"
            hidden={!shown}
            aria-hidden={id === undefined ? true : undefined}
            style={position}
          >
            {text}
            {shortcut ? (
              <>
                {" "}
                <kbd className="tooltip__shortcut">{shortcut}</kbd>
              </>
            ) : null}
          </span>,
          document.body,
        )}
    </span>
  );
}
