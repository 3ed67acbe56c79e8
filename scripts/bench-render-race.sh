#!/usr/bin/env bash
# Frame rate of the quick race (scene 9): 4 cars racing on the circuit with the HUD and the minimap, at
# 1280x720 on Mesa's llvmpipe under Xvfb, median over the SECONDS after the countdown (the frames before
# the start are not counted), at 1, 2 and all rasteriser threads (or LP_NUM_THREADS alone). Ends with one
# RESULT line per thread count.
# Usage: scripts/bench-render-race.sh BUILD_DIR [SECONDS (default 10)]
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
start=8 # the countdown (1 s, then 2 s for each of three items) and the "GO!"
bin="$build/kestrune"
[[ -x "$bin" ]] || { echo "bench-render-race: $bin is not built" >&2; exit 1; }
source "$(dirname "$0")/lib/render-bench.sh"

results=()
for threads in $(render_thread_counts); do
  render_run bench-render-race "$bin" "$threads" --scene 9 --seconds "$((start + seconds))" \
    --report-fps-from "$start"
  echo "scene 9 (SingleGame), 4 cars, $seconds s of racing at 1280x720, llvmpipe threads $threads"
  echo "median fps: $run_fps"
  echo "triangles per frame: $run_triangles (+ $run_shadow in the shadow map), draw calls: $run_calls"
  results+=("RESULT race-scene-fps-$threads-threads $run_fps fps >= $(render_target "$threads")")
done
printf '%s\n' "${results[@]}"
