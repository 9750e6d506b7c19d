// Bundles the double into one executable Node.js script that needs nothing beside itself.
import { build } from "esbuild";
import { chmodSync } from "node:fs";

const outfile = "dist/yut-sim";

await build({
  entryPoints: ["src/main.ts"],
  outfile,
  bundle: true,
  platform: "node",
  target: "node18",
  format: "cjs",
  banner: { js: "#!/usr/bin/env node" },
  logLevel: "warning",
});
chmodSync(outfile, 0o755);
