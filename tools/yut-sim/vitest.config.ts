import { defineConfig } from "vitest/config";

// The contract tests run the built double as a child process and read its replies with the front
// end's own client code, which lives in the ui folder.
export default defineConfig({
  server: { fs: { allow: ["../.."] } },
  test: {
    environment: "node",
    include: ["tests/**/*.test.ts"],
    testTimeout: 30_000,
  },
});
