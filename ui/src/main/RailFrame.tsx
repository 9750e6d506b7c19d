import type { ReactNode } from "react";
import { cx } from "../kit/classes";
import { IconButton } from "../kit/IconButton";
import { BrandLogo } from "../kit/BrandLogo";
import { lookupMessage } from "../messages/lookup";
import { useBridge } from "../state/page";
import { railShortcutText } from "./shortcuts";

export interface RailFrameProps {
  label: string;
  className?: string;
  collapsed: boolean;
  onToggle: () => void;
  tools?: ReactNode;
  footer?: ReactNode;
}

/** The frame of both rails: the brand and the collapse button, the tools, the footer. */
export function RailFrame({
  label,
  className,
  collapsed,
  onToggle,
  tools,
  footer,
}: RailFrameProps) {
  return (
    <nav className={cx("rail", className, collapsed && "rail--collapsed")} aria-label={label}>
      <div className="rail__top" data-yut-drag-region="deep">
        {collapsed ? null : (
          <BrandLogo kind="wordmark" className="rail__brand" label={lookupMessage("app.title")} />
        )}
        <IconButton
          className="rail__toggle"
          icon={collapsed ? "expand" : "collapse"}
          label={lookupMessage(collapsed ? "rail.expand" : "rail.collapse")}
          shortcut={railShortcutText(useBridge().shortcutModifier)}
          aria-expanded={!collapsed}
          onClick={onToggle}
        />
      </div>
      <div className="rail__tools">{tools}</div>
      <div className="rail__footer">{footer}</div>
    </nav>
  );
}
