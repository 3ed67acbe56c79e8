// The race clock: it starts with the race, takes each car's time at the line, keeps the player's best.
#include <gtest/gtest.h>

#include "engine/ui/text.hpp"
#include "game/race/race_clock.hpp"
#include "quickrace_fixture.hpp"

namespace {

using quickrace_test::QuickRaceFixture;

// The time is rounded to hundredths before it is split into minutes and seconds: 59.999 becomes
// 60.00 and so reads 1:00.00, not 0:60.00. Minutes do not roll over into hours, and a negative
// time reads as zero.
TEST(RaceTime, ReadsAsMinutesSecondsAndHundredths) {
    const std::pair<double, const char*> cases[] = {{0.0, "0:00.00"},     {5.5, "0:05.50"},
                                                    {65.374, "1:05.37"},  {59.999, "1:00.00"},
                                                    {3600.0, "60:00.00"}, {-3.0, "0:00.00"}};
    for (const auto& [seconds, text] : cases) {
        char buffer[16];
        EXPECT_EQ(game::formatRaceTime(seconds, buffer), text) << seconds;
    }
}

// Loads track 1 and runs the frame that places the cars, then sorts them into the player's and the
// others. The tests finish a car by writing its counter instead of driving it round.
struct Clocked : QuickRaceFixture {
    game::Drive* player = nullptr;
    std::vector<game::Drive*> others;
    void SetUp() override {
        QuickRaceFixture::SetUp();
        load(1);
        frames(1);
        // The conditional yields a place to write to: either the player pointer or a new element
        // at the end of the others. The element is only added when that branch is taken.
        for (game::Drive* d : cars()) (&d->object() == monitor().pCar ? player : others.emplace_back()) = d;
    }
    game::RaceClock& clock() { return *built.clock; }
    // Puts a car across the line at game time `at` (seconds), this frame.
    void cross(game::Drive& d, float at) {
        // Lap 2 with checkpoint 0 is the state that counts as finished. Nothing reacts until the
        // caller runs a frame.
        auto& c = counter(d);
        c.lap = 2;
        c.checkPoint = 0;
        c.timeEntered = at;
    }
    void untilStarted() {
        while (!game::raceMonitor::racing) frames(1);
        // One more frame lets the clock see the flag, whichever of the monitor and the clock is
        // updated first.
        frames(1);
    }
};

TEST_F(Clocked, RunsFromTheEndOfTheCountdownAndStopsAtThePlayersFinish) {
    EXPECT_FALSE(clock().started());
    frames(50);
    EXPECT_EQ(clock().elapsed(), 0.0) << "the countdown is not race time";
    untilStarted();
    // The start of the race is worked back from the clock: at game time 10.2 with 0.2 elapsed it
    // is 10.0. Finish times are then given relative to it.
    const double start = rt.time().time - clock().elapsed();
    const double before = clock().elapsed();
    frames(100);
    EXPECT_NEAR(clock().elapsed(), before + 100 * kStep, 1e-4);
    cross(*player, static_cast<float>(start + 3.0));
    frames(1);
    // The clock takes the time noted at the line, not the time of the frame in which it notices
    // the finish.
    EXPECT_NEAR(clock().elapsed(), 3.0, 1e-3);
    frames(50);
    EXPECT_NEAR(clock().elapsed(), 3.0, 1e-3) << "held at the player's finish";
}

TEST_F(Clocked, EveryCarGetsItsTimeAtTheLineInCrossingOrder) {
    untilStarted();
    const double start = rt.time().time - clock().elapsed();
    // Both cars cross within the same frame, so only the noted times can tell 40.25 from 41.5.
    cross(*others[1], static_cast<float>(start + 40.25));
    cross(*player, static_cast<float>(start + 41.5));
    frames(2); // the result panel shows in the first, its rows fill in the next
    ASSERT_EQ(clock().cars().size(), 4u);
    int finished = 0;
    for (const game::RaceClock::Car& c : clock().cars()) {
        if (!c.finished) continue;
        ++finished;
        EXPECT_NEAR(c.finishTime, c.player ? 41.5 : 40.25, 1e-3);
        ASSERT_NE(c.name, nullptr);
        EXPECT_EQ(*c.name == "Tester", c.player);
    }
    EXPECT_EQ(finished, 2);
    // The result panel lists them in that order, the player in the player's colour.
    const engine::Object* times = built.screen->gameoverPanel->findChild("Times");
    ASSERT_NE(times, nullptr);
    const std::string first = times->findChild("Row1")->getComponent<engine::Text>()->text;
    const std::string second = times->findChild("Row2")->getComponent<engine::Text>()->text;
    EXPECT_EQ(first.rfind("1. ", 0), 0u);
    // The computer car's name is drawn, so its row is checked only for place and time; the
    // player's row is known in full.
    EXPECT_NE(first.find("0:40.25"), std::string::npos) << first;
    EXPECT_EQ(second, "2. Tester  0:41.50");
    EXPECT_EQ(times->findChild("Row3")->getComponent<engine::Text>()->text.back(), '-') << "still racing";
}

struct BestCase {
    float stored; // 0: none yet
    float raced;
    float kept;
    bool isNew;
};
class BestTime : public Clocked, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestTime, TheFasterOfTheStoredAndTheNewTimeIsKept) {
    const BestCase c = GetParam();
    // The key is written only for a positive time, so the first case runs with no stored key at
    // all, not with a stored zero.
    if (c.stored > 0.0f) profile->setFloat("bestTime1", c.stored);
    untilStarted();
    const double start = rt.time().time - clock().elapsed();
    cross(*player, static_cast<float>(start + c.raced));
    frames(2);
    // The key ends in the track's index, which is 1 because the fixture loads that track.
    EXPECT_NEAR(profile->getFloat("bestTime1"), c.kept, 1e-3);
    EXPECT_EQ(clock().newBest(), c.isNew);
    EXPECT_FALSE(profile->hasKey("bestTime0")) << "only this track's";
    const auto* line = built.screen->gameoverPanel->findChild("Times")->findChild("BestTime");
    // Only the case with 50 stored keeps its old time, so the fixed text 0:50.00 fits the one case
    // that is not a new best.
    EXPECT_EQ(line->getComponent<engine::Text>()->text, c.isNew ? "NEW BEST TIME!" : "BEST  0:50.00");
}

INSTANTIATE_TEST_SUITE_P(Cases, BestTime,
                         ::testing::Values(BestCase{0.0f, 61.0f, 61.0f, true},
                                           BestCase{50.0f, 61.0f, 50.0f, false},
                                           BestCase{70.0f, 61.0f, 61.0f, true}));

} // namespace
