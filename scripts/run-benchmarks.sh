#!/usr/bin/env bash
# Runs every benchmark binary of a build folder, one after another, on one core where taskset exists.
set -euo pipefail
build=${1:-build}
pin=""
command -v taskset >/dev/null && pin="taskset -c 0"
status=0
for b in "$build"/bench/*; do
  [[ -x "$b" && -f "$b" ]] || continue
  echo "== $(basename "$b")"
  $pin "$b" --benchmark_min_time=0.2 || status=1
done
for s in scripts/bench-*.sh; do
  [[ -x "$s" ]] || continue
  echo "== $(basename "$s")"
  "$s" "$build" || status=1
done
exit $status
