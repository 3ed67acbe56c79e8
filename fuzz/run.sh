#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on its seeds: make fuzz [FUZZ_SECONDS=N].
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
out=${FUZZ_BUILD:-build-fuzz}
cmake -S fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j "${JOBS:-4}"
mkdir -p "$out/corpus/rooms" "$out/corpus/content" "$out/corpus/json" "$out/findings"
"$out/make_seeds" "$out/corpus/rooms"
echo "== fuzz_rooms for ${seconds}s"
"$out/fuzz_rooms" "$out/corpus/rooms" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$out/findings/" 2>&1 | tail -n 25

# Content seeds: the shipped files and the refused files kept from earlier findings (as the smoke test reads).
cp content/*.json content/tracks/*.json tests/game/scenes/refused_content/*.json "$out/corpus/content/"
echo "== fuzz_content for ${seconds}s"
"$out/fuzz_content" "$out/corpus/content" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$out/findings/content-" 2>&1 | tail -n 25

# JSON text seeds: the shipped files again, their tokens in a dictionary so mutations stay near the grammar.
cp content/*.json content/tracks/*.json "$out/corpus/json/"
echo "== fuzz_json_text for ${seconds}s"
"$out/fuzz_json_text" "$out/corpus/json" -dict=fuzz/json.dict -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$out/findings/json-" 2>&1 | tail -n 25
