#!/usr/bin/env bash
# Frame rate of the free-drive town (scene 11) with 8 cars: the player's and 7 parked at the kerbs, at
# 1280x720 on Mesa's llvmpipe under Xvfb, median over 600 frames, at 1, 2 and all rasteriser threads
# (or LP_NUM_THREADS alone). Ends with one RESULT line per thread count.
# Usage: scripts/bench-render-city.sh BUILD_DIR [FRAMES (default 600)]
set -euo pipefail
build=${1:-build}
frames=${2:-600}
bin="$build/kestrune"
[[ -x "$bin" ]] || { echo "bench-render-city: $bin is not built" >&2; exit 1; }
source "$(dirname "$0")/lib/render-bench.sh"
export KESTRUNE_PARKED_CARS=7 # plus the player's car: 8

results=()
for threads in $(render_thread_counts); do
  render_run bench-render-city "$bin" "$threads" --scene 11 --frames "$frames"
  town=$(grep -o 'town: .*' <<<"$run_log" | tail -n 1 || true)
  parked=$(sed -nE 's/.* ([0-9]+) parked cars.*/\1/p' <<<"$town")
  echo "scene 11 (LowPolyCity), $frames frames at 1280x720, llvmpipe threads $threads"
  echo "cars: $(( ${parked:-0} + 1 )) (${parked:-0} parked + the player's)"
  [[ -n "$town" ]] && echo "$town"
  echo "median fps: $run_fps"
  echo "triangles per frame: $run_triangles (+ $run_shadow in the shadow map), draw calls: $run_calls"
  results+=("RESULT town-scene-fps-$threads-threads $run_fps fps >= $(render_target "$threads")")
done
printf '%s\n' "${results[@]}"
