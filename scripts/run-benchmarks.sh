#!/usr/bin/env bash
# Runs every benchmark binary of a build folder, one after another, on one core where taskset exists, then
# every scripts/bench-*.sh, and ends with one table: each figure beside its target. The scripts report
# their figures as lines "RESULT <name> <figure> <unit> <op> <target>" (op >= or <=; "- -" for none);
# the Google Benchmark figures come from their JSON output, their targets from bench/targets.txt.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
pin=""
command -v taskset >/dev/null && pin="taskset -c 0"
command -v jq >/dev/null || { echo "run-benchmarks: jq is missing (scripts/install-deps.sh bench)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
results="$work/results"
: >"$results"
status=0

# The target of a Google Benchmark figure: "<op> <target>", or "- -".
target_of() {
  awk -v bin="$1" -v name="$2" -v figure="$3" '
    !/^#/ && NF == 5 && $1 == bin && $2 == name && $3 == figure { print $4, $5; found = 1; exit }
    END { if (!found) print "- -" }' bench/targets.txt
}

for b in "$build"/bench/*; do
  [[ -x "$b" && -f "$b" ]] || continue
  bin=$(basename "$b")
  echo "== $bin"
  json="$work/$bin.json"
  if ! $pin "$b" --benchmark_min_time=0.2 --benchmark_out="$json" --benchmark_out_format=json; then
    echo "RESULT $bin FAILED - - -" >>"$results"
    status=1
    continue
  fi
  # Single runs as they are; of repeated ones, the median only.
  jq -r '.benchmarks[]
         | select(.run_type == "iteration" or .aggregate_name == "median")
         | select((.repetitions // 1) == 1 or .run_type == "aggregate")
         | [.name, .cpu_time, .time_unit, (.us_per_sim_s // "")] | @tsv' "$json" |
    while IFS=$'\t' read -r name cpu unit per_sim_s; do
      printf 'RESULT %s/%s %s %s %s\n' "$bin" "$name" "$cpu" "$unit" "$(target_of "$bin" "$name" cpu_time)" \
        >>"$results"
      [[ -n "$per_sim_s" ]] && printf 'RESULT %s/%s:us_per_sim_s %s us %s\n' "$bin" "$name" "$per_sim_s" \
        "$(target_of "$bin" "$name" us_per_sim_s)" >>"$results"
      true
    done
done

for s in scripts/bench-*.sh; do
  [[ -x "$s" ]] || continue
  echo "== $(basename "$s")"
  out="$work/$(basename "$s").out"
  if "$s" "$build" | tee "$out"; then :; else
    echo "RESULT $(basename "$s" .sh) FAILED - - -" >>"$results"
    status=1
  fi
  grep '^RESULT ' "$out" >>"$results" || true
done

# The table: a figure past its target reads MISSED, so a regression shows at a glance.
echo
echo "== benchmark table ($(uptime | sed 's/.*load average/load average/'))"
awk '
  # Four significant digits at most, never an exponent.
  function shown(v,   a) {
    a = v < 0 ? -v : v
    if (a >= 1000 || v == int(v)) return sprintf("%.0f", v)
    if (a >= 100) return sprintf("%.1f", v)
    if (a >= 10) return sprintf("%.2f", v)
    if (a >= 1) return sprintf("%.3f", v)
    return sprintf("%.4g", v)
  }
  BEGIN { printf "%-68s %10s %-6s %-10s %s\n", "benchmark", "figure", "unit", "target", "" }
  $1 == "RESULT" {
    name = $2; figure = $3; unit = $4; op = $5; target = $6
    verdict = ""
    if (figure == "FAILED") { verdict = "FAILED"; missed = 1 }
    else if (op == ">=" || op == "<=") {
      ok = (op == ">=") ? (figure + 0 >= target + 0) : (figure + 0 <= target + 0)
      verdict = ok ? "ok" : "MISSED"
      if (!ok) missed = 1
    }
    goal = (op == ">=" || op == "<=") ? op " " target : "-"
    printf "%-68s %10s %-6s %-10s %s\n", name, figure == "FAILED" ? figure : shown(figure), unit, goal, verdict
  }
  END { exit missed ? 1 : 0 }' "$results" || status=1
exit $status
