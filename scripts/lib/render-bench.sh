# Shared by the render benchmarks (sourced, not run): one windowed run of a scene at 1280x720 on Mesa's
# llvmpipe under Xvfb, and the RESULT line the benchmark table is built from.

# render_run NAME BIN THREADS ARGS...: runs the game with THREADS rasteriser threads and ARGS (the scene,
# the length of the run) at 1280x720 with the fps report. Sets run_out (the console), run_log (the run's log file) and the figures of its fps line:
# run_fps, run_triangles, run_shadow, run_calls. Returns non-zero, saying why on stderr, when the run fails.
render_run() {
  local name=$1 bin=$2 threads=$3 work code line
  shift 3
  work=$(mktemp -d)
  local args=("$@" --report-fps --no-vsync --width 1280 --height 720 --profile "$work/profile.db")
  # RENDER_CORES (a taskset list) keeps the game, its rasteriser and the X server on the same cores.
  local pin=()
  [[ -n "${RENDER_CORES:-}" ]] && pin=(taskset -c "$RENDER_CORES")
  set +e
  if command -v xvfb-run >/dev/null; then
    run_out=$(LP_NUM_THREADS=$threads "${pin[@]}" xvfb-run -a -s "-screen 0 1280x720x24" "$bin" "${args[@]}" 2>&1)
  else
    run_out=$(LP_NUM_THREADS=$threads SDL_VIDEODRIVER=offscreen "${pin[@]}" "$bin" "${args[@]}" 2>&1)
  fi
  code=$?
  set -e
  # The scenery's summary lines go to the run's log file beside the profile (the console stays quiet).
  run_log=$(cat "$work"/*.log 2>/dev/null || true)
  rm -rf "$work"
  if [[ $code -ne 0 ]]; then
    echo "$run_out" | tail -n 5 >&2
    echo "$name: the run failed (exit $code)" >&2
    return 1
  fi
  line=$(grep '^fps: ' <<<"$run_out" | tail -n 1 || true)
  [[ -n "$line" ]] || { echo "$name: no fps line in the output" >&2; return 1; }
  run_fps=$(sed -E 's/^fps: median ([0-9.]+).*/\1/' <<<"$line")
  run_triangles=$(sed -E 's/.*, ([0-9]+) triangles.*/\1/' <<<"$line")
  run_shadow=$(sed -E 's/.*, ([0-9]+) shadow triangles.*/\1/' <<<"$line")
  run_calls=$(sed -E 's/.*, ([0-9]+) draw calls.*/\1/' <<<"$line")
}

# The rasteriser thread counts to measure: LP_NUM_THREADS alone when the caller set it, else 1, 2 and
# every core of the machine.
render_thread_counts() {
  if [[ -n "${LP_NUM_THREADS:-}" ]]; then
    echo "$LP_NUM_THREADS"
  else
    local all
    all=$(nproc)
    echo 1 2 "$all" | tr ' ' '\n' | awk '!seen[$0]++' | tr '\n' ' '
  fi
}

# The frame rate a thread count must reach: 60 fps from two threads up; one thread has half the
# rasteriser, so half the rate.
render_target() {
  if (( $1 >= 2 )); then echo 60; else echo 30; fi
}
