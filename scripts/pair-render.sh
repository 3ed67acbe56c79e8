#!/usr/bin/env bash
# Paired frame-rate runs of two builds of the game on the quick race (scene 9, as bench-render-race.sh):
# old and new alternate, so both see the same machine load; prints each pair and the median ratio.
# Usage: scripts/pair-render.sh OLD_BIN NEW_BIN [ROUNDS (default 3)] [SECONDS (default 10)]
# LP_NUM_THREADS picks the rasteriser threads (default 2). Both builds run on the same cores, the four
# idlest when the pairs start (or RENDER_CORES): a neighbour's burst then hits one pair, not the figure.
set -euo pipefail
old=$1
new=$2
rounds=${3:-3}
seconds=${4:-10}
start=8 # the countdown and the "GO!", as in bench-render-race.sh
threads=${LP_NUM_THREADS:-2}
for bin in "$old" "$new"; do [[ -x "$bin" ]] || { echo "pair-render: $bin is not built" >&2; exit 1; }; done
source "$(dirname "$0")/lib/render-bench.sh"
if [[ -z "${RENDER_CORES:-}" ]] && command -v taskset >/dev/null; then
  a=$(grep '^cpu[0-9]' /proc/stat)
  sleep 0.5
  b=$(grep '^cpu[0-9]' /proc/stat)
  RENDER_CORES=$(paste <(echo "$a") <(echo "$b") |
    awk '{ half = NF / 2; print ($(half + 5) + $(half + 6)) - ($5 + $6), substr($1, 4) }' |
    sort -rn | head -n 4 | awk '{ printf "%s%s", sep, $2; sep = "," }')
  export RENDER_CORES
  echo "cores: $RENDER_CORES"
fi

ratios=()
for ((i = 1; i <= rounds; ++i)); do
  render_run pair-render "$old" "$threads" --scene 9 --seconds "$((start + seconds))" --report-fps-from "$start"
  a=$run_fps
  render_run pair-render "$new" "$threads" --scene 9 --seconds "$((start + seconds))" --report-fps-from "$start"
  b=$run_fps
  r=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", b / a }')
  ratios+=("$r")
  echo "round $i, $threads threads: old $a fps, new $b fps, new/old $r (load $(cut -d' ' -f1 /proc/loadavg))"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "median new/old over $rounds pairs at $threads threads: $median"
