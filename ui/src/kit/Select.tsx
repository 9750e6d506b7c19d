// A drop-down choice among labelled options.
import type { SelectHTMLAttributes } from "react";
import { cx } from "./classes";
import { Icon } from "./icons";

export interface SelectOption {
  value: string;
  label: string;
  disabled?: boolean;
}

export interface SelectProps extends SelectHTMLAttributes<HTMLSelectElement> {
  options: readonly SelectOption[];
}

export function Select({ options, className, ...rest }: SelectProps) {
  return (
    <span className={cx("select", className)}>
      <select {...rest} className="select__control">
        {options.map((option) => (
          <option key={option.value} value={option.value} disabled={option.disabled}>
            {option.label}
          </option>
        ))}
      </select>
      <Icon name="chevron-down" className="select__chevron" />
    </span>
  );
}
