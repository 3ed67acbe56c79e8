#!/usr/bin/env bash
# The room server under load on loopback: rooms vs p99 latency, loss and the server's CPU on one core.
# The server runs on core LOADGEN_SERVER_CORE (2: off core 0, which takes the most cross-core interrupts),
# the load's threads on the cores from LOADGEN_FIRST_CORE (3);
# LOADGEN_NICE (default -10, needs root) keeps the neighbours' jobs off those cores while it measures.
set -uo pipefail
build=${1:-build}
rooms=${LOADGEN_ROOMS:-250,500,750,1000,1250,1500}
target=${LOADGEN_TARGET_ROOMS:-1250}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/kestrune-loadgen" --rooms "$rooms" --seconds "${LOADGEN_SECONDS:-5}" --threads "${LOADGEN_THREADS:-8}" \
    --server-core "${LOADGEN_SERVER_CORE:-2}" --first-core "${LOADGEN_FIRST_CORE:-3}" --nice "${LOADGEN_NICE:--10}" \
    --port "${LOADGEN_PORT:-17777}" |
    tee "$out"
status=${PIPESTATUS[0]}
# 3 means some point did not hold (loss, or p99 over 50 ms): a measurement, not a failure of the bench.
[[ $status -eq 0 || $status -eq 3 ]] || exit "$status"
# One line per figure for the bench table: RESULT <name> <figure> <unit> <op> <target>. One core holds
# 300,000 relayed messages a second at 3.33 us of CPU each.
awk -v target="$target" '
    function field(name,   i, kv) {
        for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == name) return kv[2] }
        return ""
    }
    /^rooms=/ {
        r = field("rooms"); loss = field("loss"); sub("%", "", loss)
        # Points past the target room count are the tail of the curve: measured, with no target of their own.
        printf "RESULT loadgen-%s-rooms-p99 %s ms %s\n", r, field("p99_ms"), (r + 0 <= target + 0) ? "<= 50" : "- -"
        if (r == target) {
            printf "RESULT loadgen-%s-rooms-loss %s %% <= 0\n", r, loss
            if (field("server_cpu") != "") {
                cpu = field("server_cpu"); sub("%", "", cpu)
                printf "RESULT loadgen-%s-rooms-server-cpu %s %% <= 100\n", r, cpu
                printf "RESULT loadgen-%s-rooms-cpu-per-msg %s us <= 3.33\n", r, field("cpu_us_per_msg")
            }
        }
    }' "$out"
