// A race that rewards skill: a hands-off player (arrow buttons, nothing touched) finishes behind every
// computer car, the autopilot on the player's car races like them, and the telemetry reads the corners and
// straights of each track. The full sweep of 20 seeds a track is `kestrune sim --sweep 20`.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "tools/sim/race_sim.hpp"

namespace {

class HandsOff : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(HandsOff, FinishesBehindEveryComputerCar) {
    const auto [track, seed] = GetParam();
    tools::SimOptions o;
    o.track = track;
    o.seed = static_cast<std::uint64_t>(seed);
    o.player = tools::SimPlayer::HandsOff;
    o.untilPlayerPlaced = true;
    const tools::SimReport r = tools::runRace(o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.playerPlace, 4) << tools::reportJson(r);
    for (const tools::SimFinisher& f : r.results) {
        if (f.name != tools::kSimPlayerName) {
            EXPECT_TRUE(f.finished) << f.name << " (" << f.car << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, HandsOff,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(1, 2, 3)),
                         [](const auto& info) {
                             return "track" + std::to_string(std::get<0>(info.param)) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The computer driver on the player's car finishes the race under the player's name, and the car keeps its
// own steering though the arrow scheme is in force.
TEST(Autopilot, RacesThePlayersCarToTheLine) {
    for (int track = 0; track < 3; ++track) {
        tools::SimOptions o;
        o.track = track;
        o.seed = 5;
        o.player = tools::SimPlayer::Autopilot;
        const tools::SimReport r = tools::runRace(o);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_GE(r.playerPlace, 1);
        const tools::SimFinisher& me = r.results[static_cast<std::size_t>(r.playerPlace - 1)];
        EXPECT_EQ(me.name, tools::kSimPlayerName);
        EXPECT_TRUE(me.finished) << tools::reportJson(r);
        EXPECT_LT(me.finishTime, 120.0) << tools::reportJson(r);
    }
}

// The telemetry finds each track's corners and long straights; over a few races of computer cars alone they
// corner at 80 % of their tyres' peak grip or more and reach their top speed on the straights long enough
// for it. The full figures come from `kestrune sim --sweep 20`.
TEST(Telemetry, ComputerCarsCornerAtTheGripAndReachTheirTopSpeedOnEveryTrack) {
    tools::SweepOptions sweep;
    sweep.race.seed = 1;
    sweep.seeds = 5;
    const tools::SweepReport all = tools::runSweep(sweep);
    ASSERT_TRUE(all.ok) << all.error;
    ASSERT_EQ(all.tracks.size(), 3u);
    for (const tools::SweepTrack& track : all.tracks) {
        const tools::TelemetrySummary& t = track.telemetry;
        EXPECT_EQ(track.computerUnfinished, 0) << "track " << track.track;
        EXPECT_GE(t.corners, 5 * 3 * 4) << "track " << track.track << ": " << t.json();
        EXPECT_GE(t.gripShare, 0.8) << "track " << track.track << ": " << t.json();
        EXPECT_LE(t.gripShare, 1.0) << "no corner counts above the tyres' peak: " << t.json();
        if (t.longStraights > 0) {
            EXPECT_GE(t.reachedTop, t.longStraights * 3 / 4) << "track " << track.track << ": " << t.json();
        }
    }
}

TEST(Telemetry, AStraightIsNoCornerAndAHairpinIsOne) {
    game::TrackLayout square;
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 300), glm::vec3(20, 0, 320),
                        glm::vec3(40, 0, 300), glm::vec3(40, 0, 0), glm::vec3(20, 0, -20)})
        square.points.push_back({p, 14.0f, 0.0f});
    const auto road = game::sampleCentreLine(square, 3.0f);
    const float length = road[1].distance * static_cast<float>(road.size());
    tools::CarLimits car;
    car.topSpeed = 40.0f;
    int corners = 0, straights = 0;
    for (const tools::TrackStretch& s : tools::findStretches(road, length, car)) {
        (s.corner ? corners : straights) += 1;
        if (s.corner) {
            EXPECT_LT(s.tightest, 40.0f);
        }
        if (!s.corner) {
            EXPECT_GT(s.end - s.start, 150.0f);
        }
    }
    EXPECT_EQ(corners, 2) << "the two hairpins";
    EXPECT_EQ(straights, 2);
}

// The racing line is measured on a smooth, evenly spaced curve through the waypoints: it passes through each
// of them, and a square of waypoints reads as four corners and four straights, not as a kink at each point.
TEST(Telemetry, TheWaypointLineIsEvenAndRoundsItsCorners) {
    std::vector<glm::vec3> square;
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < 10; ++i) {
            const float a = 12.0f * static_cast<float>(i);
            const glm::vec3 p[] = {{a, 0, 0}, {120, 0, a}, {120 - a, 0, 120}, {0, 0, 120 - a}};
            square.push_back(p[side]);
        }
    const std::vector<game::TrackSample> road{{glm::vec3(60, 0, 60), glm::vec3(0, 0, 1), 16.0f}};
    const auto line = tools::waypointLine(square, road, 3.0f);
    ASSERT_EQ(line.size(), square.size() * 4);
    for (std::size_t i = 0; i < square.size(); ++i)
        EXPECT_LT(glm::distance(line[i * 4].position, square[i]), 1e-3f) << "through waypoint " << i;
    float shortest = 1e9f, longest = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const float leg = glm::distance(line[i].position, line[(i + 1) % line.size()].position);
        shortest = std::min(shortest, leg);
        longest = std::max(longest, leg);
        EXPECT_EQ(line[i].width, 16.0f);
    }
    EXPECT_GT(shortest, 2.0f);
    EXPECT_LT(longest, 4.0f);
    const float length = line.back().distance + glm::distance(line.back().position, line.front().position);
    tools::CarLimits car;
    car.topSpeed = 40.0f;
    int corners = 0, straights = 0;
    for (const tools::TrackStretch& s : tools::findStretches(line, length, car)) {
        (s.corner ? corners : straights) += 1;
        if (s.corner) {
            EXPECT_LT(s.tightest, 20.0f) << "a right angle rounded within about a waypoint";
        }
    }
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(straights, 4);
    EXPECT_TRUE(tools::waypointLine({glm::vec3(0.0f)}, road).empty()) << "one waypoint is no line";
}

} // namespace
