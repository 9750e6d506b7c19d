// Window, event and command names shared with the shell: the same names.json compiled into both.
import table from "../../../names.json";

export const names = table;

export type WindowLabel = (typeof table.windows)[keyof typeof table.windows];
