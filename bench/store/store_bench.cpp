// Profile store speed on a real file: reads, unchanged writes (no I/O) and changed writes (one commit each).
#include "engine/core/log.hpp"
#include "engine/store/profile.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A profile in its own temporary folder, filled like a played-in game profile.
class BenchProfile {
public:
    BenchProfile() {
        // mkdtemp writes the folder's real name over the X's, so it needs this mutable string. If
        // it fails, dir keeps its default and the open below goes to that path instead.
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        profile = engine::Profile::open(dir + "/profile.db", log);
        // With the three named keys below, a read looks among 63 keys rather than in a nearly
        // empty store.
        for (int i = 0; i < 60; ++i) profile->setInt("key" + std::to_string(i), i);
        // The unchanged-write benchmarks repeat this number and the player name below; change them
        // together, or their first write is a real change.
        profile->setInt("coins", 25000);
        profile->setFloat("hud", 1.0f);
        profile->setString("playerName", "Player with a long name");
    }
    ~BenchProfile() {
        // The profile is closed first because its database lies in the folder being removed. The
        // error_code overload keeps a failed removal from throwing out of the destructor.
        profile.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    engine::Profile& operator*() { return *profile; }
    // run() skips the benchmark when this is false, so no timing is reported for a profile that
    // says it is not persistent.
    bool ok() const { return profile->isPersistent(); }

private:
    std::string dir = "/nonexistent";
    engine::Log log;
    std::unique_ptr<engine::Profile> profile;
};

// Each call builds its own profile outside the timed loop, so writes of one benchmark don't reach
// the next. Bodies that capture by reference use locals of the caller, which outlive this call.
template <class Body> void run(benchmark::State& state, Body body) {
    BenchProfile profile;
    if (!profile.ok()) return state.SkipWithError("profile file not writable");
    for (auto _ : state) body(*profile);
}

void readInt(benchmark::State& state) {
    run(state, [](engine::Profile& p) { benchmark::DoNotOptimize(p.getInt("coins")); });
}
void readFloat(benchmark::State& state) {
    run(state, [](engine::Profile& p) { benchmark::DoNotOptimize(p.getFloat("hud")); });
}
void readString(benchmark::State& state) {
    run(state, [](engine::Profile& p) { benchmark::DoNotOptimize(p.getString("playerName")); });
}
// Hands over only the address, so the benchmark itself neither reads nor copies the text.
void readStringRef(benchmark::State& state) {
    run(state, [](engine::Profile& p) { benchmark::DoNotOptimize(&p.getStringRef("playerName")); });
}
// The constructor stores no "FP", so this times a lookup that finds nothing.
void readMissing(benchmark::State& state) {
    run(state, [](engine::Profile& p) { benchmark::DoNotOptimize(p.getInt("FP")); });
}

void writeUnchangedInt(benchmark::State& state) {
    run(state, [](engine::Profile& p) { p.setInt("coins", 25000); });
}
void writeUnchangedString(benchmark::State& state) {
    run(state, [](engine::Profile& p) { p.setString("playerName", "Player with a long name"); });
}

// The XOR gives 1, 0, 1, 0: the first write replaces 25000 and each later one differs from the one
// before.
void writeChangedInt(benchmark::State& state) {
    int value = 0;
    run(state, [&](engine::Profile& p) { p.setInt("coins", value ^= 1); });
}
// 0 and 1 are exact in a float, so 1 - value keeps alternating without drift.
void writeChangedFloat(benchmark::State& state) {
    float value = 0.0f;
    run(state, [&](engine::Profile& p) { p.setFloat("hud", value = 1.0f - value); });
}
// flip turns true before it is tested, so "Asha" comes first; neither name equals the one stored
// at setup.
void writeChangedString(benchmark::State& state) {
    bool flip = false;
    run(state, [&](engine::Profile& p) { p.setString("playerName", (flip = !flip) ? "Asha" : "Ravi"); });
}

BENCHMARK(readInt);
BENCHMARK(readFloat);
BENCHMARK(readString);
BENCHMARK(readStringRef);
BENCHMARK(readMissing);
BENCHMARK(writeUnchangedInt);
BENCHMARK(writeUnchangedString);
BENCHMARK(writeChangedInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(writeChangedFloat)->Unit(benchmark::kMicrosecond);
BENCHMARK(writeChangedString)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
