// Race quality: seeded four-car races on every track all finish in time, in the leaderboard's order.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tools/sim/race_sim.hpp"

namespace {

constexpr double kRaceTimeLimit = 180.0; // every car across the line within 3 minutes of race time

class SeededRace : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(SeededRace, EveryCarFinishesInTimeInTheLeaderboardsOrder) {
    const auto [track, seed] = GetParam();
    tools::SimOptions o;
    o.track = track;
    o.seed = static_cast<std::uint64_t>(seed);
    const tools::SimReport r = tools::runRace(o);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.results.size(), 4u);
    std::vector<std::string> crossing;
    for (const tools::SimFinisher& f : r.results) {
        EXPECT_TRUE(f.finished) << f.name << " (" << f.car << ") did not finish";
        EXPECT_LE(f.finishTime, kRaceTimeLimit) << f.name << " (" << f.car << ")";
        crossing.push_back(f.name);
    }
    EXPECT_EQ(crossing, r.leaderboard);
}

INSTANTIATE_TEST_SUITE_P(Tracks, SeededRace,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Range(1, 21)),
                         [](const auto& info) {
                             return "track" + std::to_string(std::get<0>(info.param)) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
