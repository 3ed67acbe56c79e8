#!/usr/bin/env bash
# The room server under load on loopback: rooms vs p99 latency, loss and the server's CPU on one core.
set -uo pipefail
build=${1:-build}
rooms=${LOADGEN_ROOMS:-250,500,750,1000,1250,1500}
"$build/kestrune-loadgen" --rooms "$rooms" --seconds "${LOADGEN_SECONDS:-5}" --threads "${LOADGEN_THREADS:-4}"
status=$?
# 3 means some point did not hold (loss, or p99 over 50 ms): a measurement, not a failure of the bench.
[[ $status -eq 0 || $status -eq 3 ]]
