#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a given time, at most JOBS at once, each on a working
# copy of its seed corpus, and prints per target: executions, corpus entries, findings.
#   tests/fuzz/run.sh <fuzz build folder> <seconds per target> <jobs at once>
set -uo pipefail
build=$1
seconds=$2
jobs=$3
here=$(cd "$(dirname "$0")" && pwd)

run_one() {
  local target=$1 name
  name=$(basename "$target")
  name=${name#fuzz_}
  local corpus=$build/corpus/$name findings=$build/findings/$name log=$build/logs/$name.log
  mkdir -p "$corpus" "$findings" "$build/logs"
  "$target" -max_total_time="$seconds" -print_final_stats=1 -dict="$here/json.dict" \
    -artifact_prefix="$findings/" "$corpus" "$here/corpus/$name" >"$log" 2>&1
  local executions entries found
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  entries=$(find "$corpus" -type f | wc -l)
  found=$(find "$findings" -type f | wc -l)
  printf '%-16s executions %-10s corpus %-6s findings %s\n' "$name" "${executions:-?}" \
    "$entries" "$found"
}

targets=("$build"/fuzz/fuzz_*)
running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

# A finding is a failure: its input stays in <build>/findings/<target>/ to be replayed.
found=$(find "$build"/findings -type f | wc -l)
if [ "$found" -gt 0 ]; then
  echo "fuzzing found $found failing input(s):" >&2
  find "$build"/findings -type f >&2
  exit 1
fi
