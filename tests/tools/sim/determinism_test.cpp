// The determinism guard: a hash of the simulator's results for a few races, pinned. A change that alters
// how races come out fails here at once; when it is meant to, its commit updates the hash and says why.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/sim/race_sim.hpp"

namespace {

struct PinnedRace {
    int track;
    std::uint64_t seed;
    int cars;
    int laps;
    std::uint64_t hash; // FNV-1a of the race's JSON line, its wall_seconds set to 0
};

// Every track, larger grids and two laps; each race takes a fraction of a second. The full 16-car grid is
// where the order in which pairs of bodies are first met shows in the outcome.
const PinnedRace kPinned[] = {
    {0, 1, 4, 1, 0xc5f3f23c214a6329ull},
    {1, 7, 4, 1, 0xbfd853b6611cf052ull},
    {2, 42, 4, 1, 0x6503789e9c66196cull},
    {0, 3, 9, 2, 0xa4cbd76f81a52e1full},
    {1, 3, 16, 2, 0x17f5e7182ad5853eull},
};

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

TEST(Determinism, PinnedRacesComeOutByteForByteAsBefore) {
    for (const PinnedRace& p : kPinned) {
        tools::SimOptions o;
        o.track = p.track;
        o.seed = p.seed;
        o.cars = p.cars;
        o.laps = p.laps;
        tools::SimReport report = tools::runRace(o);
        ASSERT_TRUE(report.ok) << report.error;
        report.wallSeconds = 0.0; // the one field that varies by nature
        const std::string line = tools::reportJson(report);
        char got[32];
        std::snprintf(got, sizeof(got), "0x%016llxull", static_cast<unsigned long long>(fnv1a(line)));
        EXPECT_EQ(fnv1a(line), p.hash)
            << "track " << p.track << " seed " << p.seed << " cars " << p.cars << " laps " << p.laps
            << " now hashes to " << got
            << ": race outcomes changed. If that is meant, pin the new hash in the "
               "same commit and say why.\n"
            << line;
    }
}
