#!/usr/bin/env bash
# Frame rate of the free-drive town (scene 11) with 8 cars: the player's and 7 parked at the kerbs, at
# 1280x720 on Mesa's llvmpipe under Xvfb, median over 600 frames. Prints the median, the rasteriser's
# thread count and the triangles drawn per frame.
# Usage: scripts/bench-render-city.sh BUILD_DIR [FRAMES (default 600)]
set -euo pipefail
build=${1:-build}
frames=${2:-600}
bin="$build/kestrune"
[[ -x "$bin" ]] || { echo "bench-render-city: $bin is not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=(--scene 11 --frames "$frames" --report-fps --no-vsync --width 1280 --height 720
      --profile "$work/profile.db")
threads=${LP_NUM_THREADS:-$(nproc)}
export KESTRUNE_PARKED_CARS=7 # plus the player's car: 8

set +e
if command -v xvfb-run >/dev/null; then
  out=$(xvfb-run -a -s "-screen 0 1280x720x24" "$bin" "${args[@]}" 2>&1)
else
  out=$(SDL_VIDEODRIVER=offscreen "$bin" "${args[@]}" 2>&1)
fi
code=$?
set -e
if [[ $code -ne 0 ]]; then
  echo "$out" | tail -n 5 >&2
  echo "bench-render-city: the run failed (exit $code)" >&2
  exit 1
fi

line=$(grep '^fps: ' <<<"$out" | tail -n 1 || true)
[[ -n "$line" ]] || { echo "bench-render-city: no fps line in the output" >&2; exit 1; }
# The scenery's summary line goes to the run's log file beside the profile (the console stays quiet).
town=$(cat "$work"/*.log 2>/dev/null | grep -o 'town: .*' | tail -n 1 || true)
parked=$(sed -nE 's/.* ([0-9]+) parked cars.*/\1/p' <<<"$town")
median=$(sed -E 's/^fps: median ([0-9.]+).*/\1/' <<<"$line")
triangles=$(sed -E 's/.*, ([0-9]+) triangles.*/\1/' <<<"$line")
shadow=$(sed -E 's/.*, ([0-9]+) shadow triangles.*/\1/' <<<"$line")
calls=$(sed -E 's/.*, ([0-9]+) draw calls.*/\1/' <<<"$line")
echo "scene 11 (LowPolyCity), $frames frames at 1280x720, llvmpipe threads $threads"
echo "cars: $(( ${parked:-0} + 1 )) (${parked:-0} parked + the player's)"
[[ -n "$town" ]] && echo "$town"
echo "median fps: $median (target 60)"
echo "triangles per frame: $triangles (+ $shadow in the shadow map), draw calls: $calls"
echo "RESULT render-city-fps $median fps >= 60"
