#!/usr/bin/env bash
# Renderer benchmark: median FPS of a scene at 1280x720 on Mesa llvmpipe under Xvfb, with the
# thread count of the rasteriser and the triangles drawn per frame.
# Usage: scripts/bench-render.sh BUILD_DIR [SCENE_INDEX (default 11)] [FRAMES (default 600)]
set -euo pipefail
build=${1:-build}
scene=${2:-11}
frames=${3:-600}
bin="$build/kestrune"
[[ -x "$bin" ]] || { echo "bench-render: $bin is not built" >&2; exit 1; }

profile_dir=$(mktemp -d)
trap 'rm -rf "$profile_dir"' EXIT
args=(--scene "$scene" --frames "$frames" --report-fps --no-vsync --width 1280 --height 720
      --profile "$profile_dir/profile.db")
threads=${LP_NUM_THREADS:-$(nproc)}

set +e
if command -v xvfb-run >/dev/null; then
  out=$(xvfb-run -a -s "-screen 0 1280x720x24" "$bin" "${args[@]}" 2>&1)
else
  # No Xvfb: the offscreen driver draws the same frames, without a display server's copy.
  out=$(SDL_VIDEODRIVER=offscreen "$bin" "${args[@]}" 2>&1)
fi
code=$?
set -e

if [[ $code -ne 0 ]]; then
  if grep -q "there is no scene $scene" <<<"$out"; then
    echo "bench-render: scene $scene is not in the scene list yet; pass another index as the second argument"
    exit 0
  fi
  echo "$out" | tail -n 5 >&2
  echo "bench-render: the run failed (exit $code)" >&2
  exit 1
fi
line=$(grep '^fps: ' <<<"$out" | tail -n 1)
[[ -n "$line" ]] || { echo "bench-render: no fps line in the output" >&2; exit 1; }
median=$(sed -E 's/^fps: median ([0-9.]+).*/\1/' <<<"$line")
triangles=$(sed -E 's/.*, ([0-9]+) triangles.*/\1/' <<<"$line")
shadow=$(sed -E 's/.*, ([0-9]+) shadow triangles.*/\1/' <<<"$line")
calls=$(sed -E 's/.*, ([0-9]+) draw calls.*/\1/' <<<"$line")
echo "scene $scene, $frames frames at 1280x720, llvmpipe threads $threads"
echo "median fps: $median"
echo "triangles per frame: $triangles (+ $shadow in the shadow map), draw calls: $calls"
