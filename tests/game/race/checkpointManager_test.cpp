// checkpointManager: sequence and laps, the list per game mode, the "00" pin, names that are not numbers.
#include <gtest/gtest.h>

#include <vector>

#include "game/race/raceMonitor.hpp"
#include "race_fixture.hpp"

using game::checkpointManager;
using race_test::Object;
using race_test::RaceFixture;

namespace {

// Feeds hand-made triggers to a car's checkpoint counter and compares its lap, last checkpoint and
// next checkpoint after the passes. A trigger's name is its number and its tag decides whether it
// counts; frame() refreshes the list and its count, and pass() reports one trigger to the counter.
// A counter starts at lap 0, checkpoint -1 and next 0. Passing 0 when it is due adds a lap, and
// the next number wraps to 0 at the count, so a frame normally has to run before the passes.
struct State {
    int lap, checkPoint, next;
};

void expectState(const checkpointManager& m, State s, const char* step) {
    // EXPECT rather than ASSERT, so one failure shows the three values together; step names the
    // pass in a series.
    EXPECT_EQ(m.lap, s.lap) << step;
    EXPECT_EQ(m.checkPoint, s.checkPoint) << step;
    EXPECT_EQ(m.nextCheckPoint, s.next) << step;
}

} // namespace

TEST_F(RaceFixture, FiveCheckpointWorkedExample) {
    std::vector<Object*> cps;
    for (int i = 0; i < 5; ++i) cps.push_back(&trigger(std::to_string(i)));
    checkpointManager& m = manager();
    expectState(m, {0, -1, 0}, "fresh");
    EXPECT_EQ(m.lastCp, nullptr);
    frame();
    EXPECT_EQ(m.checkPointCount, 5);

    pass(m, *cps[0]);
    expectState(m, {1, 0, 1}, "over 0");
    EXPECT_EQ(m.lastCp, cps[0]);
    EXPECT_FLOAT_EQ(m.timeEntered, static_cast<float>(rt.time().time));
    // Checkpoint 1 is due, so this pass changes neither the state nor the respawn point.
    pass(m, *cps[2]);
    expectState(m, {1, 0, 1}, "2 out of sequence");
    for (int i = 1; i <= 4; ++i) pass(m, *cps[i]);
    // After 4 the next number would be 5, which equals the count and wraps to 0.
    expectState(m, {1, 4, 0}, "over 1 to 4");
    EXPECT_EQ(m.lastCp, cps[4]);
    // Moves the clock on, so the time check below cannot be met by the value stored at an earlier
    // pass.
    frame();
    pass(m, *cps[0]);
    // Laps are counted when they begin: the first pass over 0 gave lap 1, so lap 2 means that one
    // full round is done.
    expectState(m, {2, 0, 1}, "over 0 again: a one-lap race is over");
    EXPECT_FLOAT_EQ(m.timeEntered, static_cast<float>(rt.time().time));
}

TEST_F(RaceFixture, SameCheckpointTwiceCountsOnce) {
    Object& zero = trigger("0");
    trigger("1");
    Object& two = trigger("2");
    checkpointManager& m = manager();
    frame();
    pass(m, zero);
    // After the first pass 1 is due, so a second touch of 0 adds no lap.
    pass(m, zero);
    expectState(m, {1, 0, 1}, "0 twice");
    pass(m, two);
    expectState(m, {1, 0, 1}, "2 while 1 is next");
}

TEST_F(RaceFixture, WithOneCheckpointEveryPassIsALap) {
    Object& zero = trigger("0");
    checkpointManager& m = manager();
    frame();
    ASSERT_EQ(m.checkPointCount, 1);
    for (int lap = 1; lap <= 3; ++lap) {
        pass(m, zero);
        // With a count of 1 the number after 0 wraps straight back to 0, so the same trigger is
        // due again.
        expectState(m, {lap, 0, 0}, "pass over the only checkpoint");
    }
}

TEST_F(RaceFixture, WithAnEmptyListCheckpointZeroStillCounts) {
    setMode(5); // a mode that selects no list: it stays empty
    Object& zero = trigger("0");
    checkpointManager& m = manager();
    frame();
    ASSERT_EQ(m.checkPointCount, 0);
    pass(m, zero);
    pass(m, zero);
    // With a count of 0 the next number also falls back to 0 instead of moving to 1, so two passes
    // make two laps.
    expectState(m, {2, 0, 0}, "count 0");
}

TEST_F(RaceFixture, QuickRaceIgnoresCareerCheckpointsAndCareerCountsBoth) {
    Object& lvl = trigger("0", "CheckpointLvl");
    Object& race = trigger("0");
    checkpointManager& m = manager();
    frame();
    EXPECT_EQ(m.checkPointCount, 1); // mode 11 lists "checkpoint" only
    pass(m, lvl);
    expectState(m, {0, -1, 0}, "CheckpointLvl in mode 11");

    setMode(12);
    Object& lvl1 = trigger("1", "CheckpointLvl");
    // The count must be refreshed before the passes: with the 1 left from mode 11, the next number
    // after 0 would wrap to 0 instead of being 1.
    frame();
    EXPECT_EQ(m.checkPointCount, 2); // mode 12 lists "CheckpointLvl"
    pass(m, lvl);
    expectState(m, {1, 0, 1}, "CheckpointLvl in mode 12");
    pass(m, lvl1);
    expectState(m, {1, 1, 0}, "CheckpointLvl 1 in mode 12");
    // This trigger is not in mode 12's list, yet it counts: its tag and number decide, and the
    // list supplies only the count.
    pass(m, race);
    expectState(m, {2, 0, 1}, "checkpoint counts in every mode");
}

TEST_F(RaceFixture, ListFollowsTheActiveCheckpointsEveryFrame) {
    Object& a = trigger("0");
    Object& b = trigger("1");
    checkpointManager& m = manager();
    frame();
    EXPECT_EQ(m.cps, (std::vector<Object*>{&a, &b}));
    b.setActive(false);
    frame();
    EXPECT_EQ(m.checkPointCount, 1);
    setMode(7); // other modes keep the previous list
    b.setActive(true);
    frame();
    // Trigger b is active again, but mode 7 does not rebuild the list, so the count stays at 1
    // instead of returning to 2.
    EXPECT_EQ(m.checkPointCount, 1);
}

TEST_F(RaceFixture, CheckpointNamedDoubleZeroPinsTheRespawnPoint) {
    Object& pin = trigger("00");
    Object& one = trigger("1");
    trigger("2");
    checkpointManager& m = manager();
    frame();
    // The refresh alone sets the respawn point; the pin has not been passed yet.
    EXPECT_EQ(m.lastCp, &pin);
    pass(m, pin); // "00" reads as number 0
    expectState(m, {1, 0, 1}, "00");
    pass(m, one);
    EXPECT_EQ(m.lastCp, &one);
    frame();
    // A pass moves the respawn point to checkpoint 1, but the next refresh puts it back on the
    // pin.
    EXPECT_EQ(m.lastCp, &pin);
}

TEST_F(RaceFixture, NamesThatAreNotDecimalIntegersHaveNoEffect) {
    checkpointManager& m = manager();
    frame();
    // Checkpoint 0 is due, so a lenient reading of "0a", " 0" or "+0" as 0 would show up as a lap.
    // The run of nines is all digits but exceeds a 32-bit integer.
    for (const char* name : {"", "a0", "0a", " 0", "0 ", "0.0", "-", "x", "99999999999", "+0", "-0x"}) {
        pass(m, trigger(name));
        expectState(m, {0, -1, 0}, name);
    }
    pass(m, trigger("000"));
    expectState(m, {1, 0, 0}, "000 reads 0"); // count 0 when the list was refreshed
}

TEST_F(RaceFixture, OtherTriggersChangeNothing) {
    trigger("0");
    checkpointManager& m = manager();
    frame();
    // Both triggers carry the number that is due, so only their tags keep them from counting.
    pass(m, trigger("0", "Untagged"));
    pass(m, trigger("0", "finish"));
    expectState(m, {0, -1, 0}, "untagged triggers");
    EXPECT_EQ(m.lastCp, nullptr);
}

TEST_F(RaceFixture, OnlineModeWithoutRaceMonitorKeepsThePreviousList) {
    trigger("0");
    trigger("1");
    checkpointManager& m = manager();
    frame();
    ASSERT_EQ(m.checkPointCount, 2);
    setMode(0);
    // A third active trigger would make the count 3 if mode 0 fell back to searching the scene;
    // without a monitor the list of two stays.
    trigger("2");
    frame();
    EXPECT_EQ(m.checkPointCount, 2);
}

TEST_F(RaceFixture, OnlineModesTakeTheListOfTheMonitorsTrack) {
    // Switched off: only its lists matter here, not its race set-up.
    auto& monitor = scene().createObject("RaceMonitor").addDisabledComponent<game::raceMonitor>();
    // a0, b0 and c0 share a name, so numbers cannot tell the tracks' lists apart; the checks below
    // compare the objects themselves.
    Object& a0 = trigger("0");
    Object& b0 = trigger("0");
    Object& b1 = trigger("1");
    Object& c0 = trigger("0");
    monitor.checkPoints1 = {&a0};
    monitor.checkPoints2 = {&b0, &b1};
    monitor.checkPoints3 = {&c0};
    checkpointManager& m = manager();
    for (int mode : {0, 1}) {
        setMode(mode);
        // Tracks count from 0 while the lists are numbered from 1, so track 1 takes checkPoints2.
        monitor.apnaTrack = 1;
        frame();
        EXPECT_EQ(m.cps, (std::vector<Object*>{&b0, &b1})) << mode;
        monitor.apnaTrack = 2;
        frame();
        EXPECT_EQ(m.cps, (std::vector<Object*>{&c0})) << mode;
        monitor.apnaTrack = 7; // no such track: the list stays
        frame();
        EXPECT_EQ(m.cps, (std::vector<Object*>{&c0})) << mode;
        monitor.apnaTrack = 0;
        frame();
        EXPECT_EQ(m.checkPointCount, 1) << mode;
        // The lists of tracks 0 and 2 both hold one entry, so the count alone would not show that
        // the list changed.
        EXPECT_EQ(m.cps.front(), &a0) << mode;
    }
}
