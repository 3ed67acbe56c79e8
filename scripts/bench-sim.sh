#!/usr/bin/env bash
# Race simulator speed: simulated race seconds per second of CPU, start-up and track building included.
# Times `kestrune sim --track 0 --cars 4` and `--cars 16` as whole processes on one core, best of a few runs.
# Usage: scripts/bench-sim.sh [BUILD_DIR or path/to/kestrune]   (default build/kestrune; KESTRUNE_SIM_RUNS=5 runs each)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/kestrune}"
[[ -d "$bin" ]] && bin="$bin/kestrune" # a build folder, as `make bench` passes it
runs="${KESTRUNE_SIM_RUNS:-5}"
core="${KESTRUNE_SIM_CORE:-0}"
if [[ ! -x "$bin" ]]; then
    echo "bench-sim: no game binary at $bin (build it first: make)" >&2
    exit 2
fi
command -v taskset >/dev/null || { echo "bench-sim: taskset is missing (util-linux)" >&2; exit 2; }

# One timed run: prints "cpu_seconds sim_seconds", CPU as user + system time of the whole process, read
# with the shell's `times` (millisecond resolution; GNU time's centiseconds are too coarse for a 0.1 s run).
run_once() {
    local out times_line cpu sim
    out="$(mktemp)"
    times_line="$( ( taskset -c "$core" "$bin" sim "$@" >"$out"; times ) | tail -n 1 )"
    cpu="$(awk '{ n = split($0, f, " "); t = 0
                  for (i = 1; i <= n; ++i) { split(f[i], ms, "m"); sub("s", "", ms[2]); t += ms[1] * 60 + ms[2] }
                  printf "%.3f", t }' <<<"$times_line")"
    sim="$(sed -n 's/.*"sim_seconds":\([0-9.]*\).*/\1/p' "$out")"
    rm -f "$out"
    echo "$cpu $sim"
}

status=0
for run in "4 600" "16 150"; do
    read -r cars target <<<"$run"
    best=""
    sim=""
    for _ in $(seq "$runs"); do
        read -r cpu s < <(run_once --track 0 --cars "$cars" --seed 1)
        sim="$s"
        if [[ -z "$best" ]] || awk -v a="$cpu" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$cpu"; fi
    done
    ratio="$(awk -v s="$sim" -v c="$best" 'BEGIN { printf "%.0f", (c > 0 ? s / c : 0) }')"
    verdict="ok"
    if (( ratio < target )); then verdict="BELOW TARGET"; status=1; fi
    printf 'sim --track 0 --cars %-2s  sim_seconds %8s  cpu_seconds %6s  ratio %5s x  (target %s x)  %s\n' \
        "$cars" "$sim" "$best" "$ratio" "$target" "$verdict"
done
exit "$status"
