import {
  useEffect,
  useRef,
  useState,
  type FocusEvent,
  type KeyboardEvent,
  type MouseEvent,
  type ReactNode,
  type RefObject,
} from "react";
import { cx } from "./classes";
import { Icon, type IconName } from "./icons";

export interface MenuItem {
  title: ReactNode;
  detail?: ReactNode;
  icon?: IconName;
  accent?: boolean;
  danger?: boolean;
  /** Set apart from the items above by a divider. */
  separated?: boolean;
  disabled?: boolean;
  onSelect: () => void;
}

/** What the caller's trigger must carry. */
export interface MenuTriggerProps {
  ref: RefObject<HTMLButtonElement | null>;
  "aria-haspopup": "menu";
  "aria-expanded": boolean;
  onMouseDown: (event: MouseEvent) => void;
  onClick: () => void;
}

export interface MenuProps {
  items: readonly MenuItem[];
  align?: "left" | "right";
  /** Content placed before the trigger inside the anchor. */
  before?: ReactNode;
  trigger: (props: MenuTriggerProps) => ReactNode;
  className?: string;
}

const keepFocus = (event: MouseEvent) => event.preventDefault();

export function Menu({ items, align = "left", before, trigger, className }: MenuProps) {
  const [open, setOpen] = useState(false);
  const anchor = useRef<HTMLDivElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  const triggerRef = useRef<HTMLButtonElement>(null);

  const enabledItems = (): HTMLButtonElement[] =>
    menu.current === null
      ? []
      : Array.from(
          menu.current.querySelectorAll<HTMLButtonElement>("[role=menuitem]:not(:disabled)"),
        );

  useEffect(() => {
    if (open) enabledItems()[0]?.focus();
  }, [open]);

  const close = (returnFocus: boolean) => {
    setOpen(false);
    if (returnFocus) triggerRef.current?.focus();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!open) return;
    if (event.key === "Escape") {
      event.stopPropagation();
      close(true);
      return;
    }
    if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
    event.preventDefault();
    const list = enabledItems();
    if (list.length === 0) return;
    const at = list.indexOf(document.activeElement as HTMLButtonElement);
    const down = event.key === "ArrowDown";
    const next =
      at < 0 ? (down ? 0 : list.length - 1) : (at + (down ? 1 : -1) + list.length) % list.length;
    list[next]?.focus();
  };

  const onBlur = (event: FocusEvent<HTMLDivElement>) => {
    const to = event.relatedTarget;
    if (to === null || !(to instanceof Node) || !anchor.current?.contains(to)) setOpen(false);
  };

  return (
    <div
      ref={anchor}
      className={cx("menu-anchor", className)}
      data-yut-drag-region="false"
      onKeyDown={onKeyDown}
      onBlur={onBlur}
    >
      {before}
      {trigger({
        ref: triggerRef,
        "aria-haspopup": "menu",
        "aria-expanded": open,
        onMouseDown: keepFocus,
        onClick: () => setOpen((was) => !was),
      })}
      {open ? (
        <div
          ref={menu}
          className={cx("menu", align === "right" && "menu--right")}
          role="menu"
          onMouseDown={keepFocus}
        >
          {items.map((item, index) => (
            <button
              key={index}
              type="button"
              role="menuitem"
              tabIndex={-1}
              disabled={item.disabled}
              className={cx(
                "menu__item",
                item.accent && "menu__item--accent",
                item.danger && "menu__item--danger",
                item.separated && "menu__item--separated",
                item.icon && "menu__item--icon",
              )}
              onClick={() => {
                close(true);
                item.onSelect();
              }}
            >
              {item.icon ? <Icon name={item.icon} size={14} /> : null}
              <span className="menu__text">
                <span className="menu__title">{item.title}</span>
                {item.detail ? <span className="menu__detail">{item.detail}</span> : null}
              </span>
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}
