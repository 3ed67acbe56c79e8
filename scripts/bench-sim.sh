#!/usr/bin/env bash
# Race simulator speed: simulated race seconds per second of CPU, start-up and track building included.
# Times `kestrune sim --track 0 --cars N` as whole processes on one core, best of a few runs, for 4 and 16
# cars (with targets) and the largest grid, 32 (reported); and the start-up, the process's CPU time until
# the first physics step has run (`--timing`). Ends with one RESULT line per figure for the bench table.
# The start-up is also shown beside its floor: the best CPU time, over as many runs on the same cores, of a
# program that does nothing but is loaded with the same shared libraries (bench-tools/startup_floor). That
# floor moves with the machine's load by several milliseconds; the part above it is the simulator's own.
# Usage: scripts/bench-sim.sh [BUILD_DIR or path/to/kestrune]   (default build/kestrune; KESTRUNE_SIM_RUNS=9 runs
# each, on the cores KESTRUNE_SIM_CORE lists, by default the three idlest in turn)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/kestrune}"
[[ -d "$bin" ]] && bin="$bin/kestrune" # a build folder, as `make bench` passes it
floor_bin="$(dirname "$bin")/bench-tools/startup_floor"
runs="${KESTRUNE_SIM_RUNS:-9}"

# The three cores that were idlest over half a second, which the runs take in turn: on a shared machine a
# fixed core may be the one a neighbour's job is pinned to, or share its physical core with one.
idlest_cores() {
    local a b
    a="$(grep '^cpu[0-9]' /proc/stat)"
    sleep 0.5
    b="$(grep '^cpu[0-9]' /proc/stat)"
    paste <(echo "$a") <(echo "$b") |
        awk '{ half = NF / 2; print ($(half + 5) + $(half + 6)) - ($5 + $6), substr($1, 4) }' |
        sort -rn | head -n 3 | awk '{ printf "%s%s", sep, $2; sep = " " }'
}
read -r -a cores <<<"${KESTRUNE_SIM_CORE:-$(idlest_cores)}"
command -v taskset >/dev/null || { echo "bench-sim: taskset is missing (util-linux)" >&2; exit 2; }

# One timed run on core $1: prints "cpu_seconds sim_seconds startup_cpu_seconds", CPU as user + system time of the
# whole process, read with the shell's `times` (millisecond resolution; GNU time's centiseconds are too
# coarse for a 0.1 s run). The subshell pins itself and starts the simulator as its child, so the time counted
# is the simulator's own from its fork on, not that of loading taskset into the same process first; the
# children's time before the run (taskset's) is taken off.
run_once() {
    local out times_lines cpu sim startup
    out="$(mktemp)"
    times_lines="$( ( taskset -p -c "$1" "$BASHPID" >/dev/null; times; "$bin" sim --timing "${@:2}" >"$out"; times ) |
        sed -n '2p;4p' )"
    cpu="$(awk '{ n = split($0, f, " "); t = 0
                  for (i = 1; i <= n; ++i) { split(f[i], ms, "m"); sub("s", "", ms[2]); t += ms[1] * 60 + ms[2] }
                  if (NR == 1) before = t; else printf "%.3f", t - before }' <<<"$times_lines")"
    sim="$(sed -n 's/.*"sim_seconds":\([0-9.]*\).*/\1/p' "$out")"
    startup="$(sed -n 's/.*"startup_cpu_seconds":\([0-9.]*\).*/\1/p' "$out")"
    rm -f "$out"
    echo "$cpu $sim $startup"
}

smaller() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(b == "" || a < b) }'; }

results=()
for run in "4 1000" "16 300" "32 -"; do
    read -r cars target <<<"$run"
    best="" sim="" start=""
    for i in $(seq "$runs"); do
        read -r cpu s st < <(run_once "${cores[i % ${#cores[@]}]}" --track 0 --cars "$cars" --seed 1)
        sim="$s"
        if smaller "$cpu" "$best"; then best="$cpu"; fi
        if smaller "$st" "$start"; then start="$st"; fi
    done
    ratio="$(awk -v s="$sim" -v c="$best" 'BEGIN { printf "%.0f", (c > 0 ? s / c : 0) }')"
    printf 'sim --track 0 --cars %-2s  sim_seconds %8s  cpu_seconds %6s  ratio %5s x  (target %s x)\n' \
        "$cars" "$sim" "$best" "$ratio" "$target"
    if [[ "$target" == "-" ]]; then
        results+=("RESULT sim-$cars-cars $ratio x - -")
    else
        results+=("RESULT sim-$cars-cars $ratio x >= $target")
    fi
    if [[ "$cars" == 4 ]]; then
        startup_ms="$(awk -v s="$start" 'BEGIN { printf "%.1f", s * 1000 }')"
        echo "sim start-up (CPU until the first physics step, 4 cars): $startup_ms ms (target 5 ms)"
        results+=("RESULT sim-startup $startup_ms ms <= 5")
        if [[ -x "$floor_bin" ]]; then
            floor=""
            for i in $(seq "$runs"); do
                f="$( ( taskset -p -c "${cores[i % ${#cores[@]}]}" "$BASHPID" >/dev/null; "$floor_bin" ) )"
                if smaller "$f" "$floor"; then floor="$f"; fi
            done
            read -r floor_ms above_ms < <(awk -v f="$floor" -v s="$start" \
                'BEGIN { printf "%.1f %.1f\n", f * 1000, (s - f) * 1000 }')
            echo "  of which the floor (exec and loading the same libraries, nothing run): $floor_ms ms;" \
                "the simulator's own part: $above_ms ms"
            results+=("RESULT sim-startup-floor $floor_ms ms - -" "RESULT sim-startup-above-floor $above_ms ms - -")
        fi
    fi
done
echo "(runs taken in turn on cores ${cores[*]})"
printf '%s\n' "${results[@]}"
