#!/usr/bin/env bash
# Frame rate of the quick race (scene 9): 4 cars on the circuit with the HUD and the minimap, at 1280x720
# on Mesa's llvmpipe under Xvfb, median over 600 frames, at 1, 2 and all rasteriser threads (or
# LP_NUM_THREADS alone). Ends with one RESULT line per thread count.
# Usage: scripts/bench-render-race.sh BUILD_DIR [FRAMES (default 600)]
set -euo pipefail
build=${1:-build}
frames=${2:-600}
bin="$build/kestrune"
[[ -x "$bin" ]] || { echo "bench-render-race: $bin is not built" >&2; exit 1; }
source "$(dirname "$0")/lib/render-bench.sh"

results=()
for threads in $(render_thread_counts); do
  render_run bench-render-race "$bin" 9 "$frames" "$threads"
  echo "scene 9 (SingleGame), 4 cars, $frames frames at 1280x720, llvmpipe threads $threads"
  echo "median fps: $run_fps"
  echo "triangles per frame: $run_triangles (+ $run_shadow in the shadow map), draw calls: $run_calls"
  results+=("RESULT race-scene-fps-$threads-threads $run_fps fps >= $(render_target "$threads")")
done
printf '%s\n' "${results[@]}"
