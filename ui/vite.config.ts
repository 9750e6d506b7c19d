import { defineConfig } from "vitest/config";
import { readFileSync } from "node:fs";
import react from "@vitejs/plugin-react";

// The application's version is the package's; the shell reads the same file for its own.
const { version } = JSON.parse(
  readFileSync(new URL("./package.json", import.meta.url), "utf8"),
) as {
  version: string;
};

// The page runs in the shell's web view (Chromium 102), served from the files embedded in the
// executable: one style sheet, relative asset paths, and the script in chunks. The entry holds what
// every window needs first; each window's root and the views it does not show at once are chunks
// of their own, loaded on demand (dynamic imports), so a first paint parses only what it shows.
// The web view preloads modules itself: no preload polyfill.
export default defineConfig({
  plugins: [react()],
  define: { __APP_VERSION__: JSON.stringify(version) },
  base: "./",
  build: {
    target: "chrome102",
    outDir: "dist",
    emptyOutDir: true,
    cssCodeSplit: false,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
  },
  server: { fs: { allow: [".."] } },
  test: {
    environment: "jsdom",
    globals: true,
    include: ["src/**/*.test.{ts,tsx}", "lint/**/*.test.ts"],
    setupFiles: ["src/test/setup.ts"],
  },
});
