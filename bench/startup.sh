#!/usr/bin/env bash
# Start-up to the main page's first paint and the memory of all the application's processes,
# beside a minimal Qt WebEngine window showing an empty page, measured in the same run.
# Usage: bench/startup.sh [build folder] [rounds]   (after `make build companion`)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
rounds="${2:-5}"
for program in "$build/yut-desktop" "$build/yut-bench-baseline"; do
  [ -x "$program" ] || { echo "missing $program: run make build" >&2; exit 1; }
done
[ -d tests/e2e/node_modules/puppeteer-core ] || { echo "run make deps-node first" >&2; exit 1; }
exec node bench/startup.mjs "$build" "$rounds"
