// The content JSON a race reads at start-up, parsed by our parser and, for the ratio, by nlohmann's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/json_text.hpp"

namespace {

// The cars, the race world and its circuits, as `sim --track 0` reads them.
const std::vector<std::string>& startupFiles() {
    // The files are read once, on the first call, and kept for the whole run. A file that cannot
    // be opened leaves an empty string in the list.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> read;
        for (const char* name : {"cars.json", "tracks/race_world.json", "tracks/race_fast.json",
                                 "tracks/race_hills.json", "tracks/race_town.json"}) {
            std::ifstream in(std::string(KESTRUNE_SOURCE_DIR "/content/") + name, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            read.push_back(text.str());
        }
        return read;
    }();
    return texts;
}

template <class Parse> void parseAll(benchmark::State& state, Parse parse) {
    std::size_t bytes = 0;
    // This first pass also loads the files, so no disk time falls inside the timed loop.
    for (const std::string& t : startupFiles()) bytes += t.size();
    for (auto _ : state)
        for (const std::string& t : startupFiles()) {
            // Each parse starts from a fresh value, and freeing the last tree is part of the time
            // for both parsers.
            nlohmann::json value;
            parse(t, value);
            benchmark::DoNotOptimize(value);
        }
    // One pass parses every file, so the total is the bytes of a pass times the number of passes.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

void BM_JsonTextStartupFiles(benchmark::State& state) {
    parseAll(state, [](const std::string& t, nlohmann::json& value) {
        engine::JsonTextProblem problem;
        // Stops the run, so that a parse which gave up early is not timed as a fast one.
        if (!engine::parseJsonText(t, value, problem)) std::abort();
    });
}
BENCHMARK(BM_JsonTextStartupFiles)->Unit(benchmark::kMicrosecond);

void BM_NlohmannStartupFiles(benchmark::State& state) {
    parseAll(state, [](const std::string& t, nlohmann::json& value) { value = nlohmann::json::parse(t); });
}
BENCHMARK(BM_NlohmannStartupFiles)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
