import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

// The page runs in the shell's web view (Chromium 102), served from the files embedded in the
// executable: one script, one style sheet, relative asset paths.
export default defineConfig({
  plugins: [react()],
  base: "./",
  build: {
    target: "chrome102",
    outDir: "dist",
    emptyOutDir: true,
    cssCodeSplit: false,
    assetsInlineLimit: 0,
    rollupOptions: { output: { inlineDynamicImports: true } },
  },
  server: { fs: { allow: [".."] } },
  test: {
    environment: "jsdom",
    globals: true,
    include: ["src/**/*.test.{ts,tsx}", "lint/**/*.test.ts"],
    setupFiles: ["src/test/setup.ts"],
  },
});
