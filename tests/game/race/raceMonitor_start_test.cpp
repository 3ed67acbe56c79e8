// The race set-up: the grid, the controllers, the countdown, the track switch and the per-frame duties.
#include <algorithm>
#include <set>
#include <string>

#include "engine/core/template_registry.hpp"
#include "engine/ui/text.hpp"
#include "game/ai/AiController.hpp"
#include "game/input/playerController.hpp"
#include "game/race/nameUIController.hpp"
#include "quickrace_fixture.hpp"

namespace {

using quickrace_test::QuickRaceFixture;

// Finds a car's grid slot by position: the first spawn point within 0.01 of the car gives the
// index, and -1 means that none matches. Because only the position is compared, it has to be asked
// while the cars still stand where the monitor's start put them.
int slotOf(const game::raceMonitor& m, const engine::Object& car) {
    for (std::size_t i = 0; i < m.spawnPos.size(); ++i)
        if (glm::distance(m.spawnPos[i]->position(), car.transform.position()) < 0.01f)
            return static_cast<int>(i);
    return -1;
}

// A set of slots shows whether two cars share a place: with slots 0, 1, 1 and 3 it would hold
// three entries instead of four. The check on each slot is needed as well, since a single -1 would
// also count as an entry.
TEST_F(QuickRaceFixture, FourSlotsGetThePlayersCarAndThreeComputerCars) {
    load();
    frames(1); // the monitor's start places the cars
    game::raceMonitor& m = monitor();
    ASSERT_NE(m.pCar, nullptr);
    const auto all = cars();
    ASSERT_EQ(all.size(), 4u);
    std::set<int> slots;
    for (game::Drive* d : all) {
        const int slot = slotOf(m, d->object());
        EXPECT_GE(slot, 0) << d->object().name << " is on no grid slot";
        slots.insert(slot);
        // Exactly one driver is on for each car: the keys or buttons for the player's, the
        // computer for the rest. The two expectations are opposites, so a car with both on or both
        // off fails.
        const bool player = &d->object() == m.pCar;
        EXPECT_EQ(d->getComponent<game::playerController>()->enabled(), player);
        EXPECT_EQ(d->getComponent<game::AiController>()->enabled(), !player);
    }
    EXPECT_EQ(slots.size(), 4u);
    // The follow camera is given the transform of the car's first child, not of the car's root, so
    // the order of children in a car template matters.
    EXPECT_EQ(game::SmoothFollow::playerCar, &m.pCar->child(0)->transform);
    EXPECT_FALSE(game::raceMonitor::racing);
}

TEST_F(QuickRaceFixture, TheStoredCarIsThePlayers) {
    // The index is stored ahead of the first frame, because the monitor chooses and places the
    // player's car when it starts.
    profile->setInt("playerCar", 5);
    load();
    frames(1);
    EXPECT_EQ(monitor().pCar->name, (*built.cars)[5].key);
}

// The templates the monitor clones are the scene's own, by the names a networked copy asks for.
TEST_F(QuickRaceFixture, TheCarTemplatesGoByShowroomKeyAndCloneThroughTheScenesRegistry) {
    load(0, false);
    const auto& fields = monitor().cartemplates;
    // Equal sizes are asserted first, since the loop below uses one index for both lists.
    ASSERT_EQ(fields.size(), built.cars->size());
    const engine::TemplateRegistry& registry = engine::templates(scene());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].name, (*built.cars)[i].key);
        EXPECT_TRUE(registry.has(fields[i].name));
    }
    EXPECT_TRUE(registry.has("NameTag"));
    EXPECT_TRUE(registry.has("SkidSmoke"));
    // The clone must carry the plain showroom key as its name, with nothing appended: the other
    // tests here recognise a car by that name.
    engine::Object* copy = fields[3].instantiate(scene());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, (*built.cars)[3].key);
    EXPECT_NE(copy->getComponent<game::Drive>(), nullptr);
}

TEST_F(QuickRaceFixture, AnIndexPastTheShowroomRacesTheFirstCar) {
    // Index 99 lies past the end of the showroom. The monitor falls back to entry 0 and reports
    // the rejected value in the log, so both the car and the message are checked.
    profile->setInt("playerCar", 99);
    load();
    frames(1);
    EXPECT_EQ(monitor().pCar->name, (*built.cars)[0].key);
    EXPECT_TRUE(logged->contains(
        "raceMonitor: \"playerCar\" holds 99, which is no car here; the first car races instead"));
}

TEST_F(QuickRaceFixture, TheSeedDecidesThePlayersSlot) {
    std::set<int> seen;
    load(0, false, 1);
    // Eight seeds are tried over four slots. A fixed slot would leave one entry in the set, so two
    // distinct entries are enough to show that the seed matters.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        // The reseed comes before the load, so that all draws made while the scene is built and
        // started follow from this seed.
        rt.random().reseed(seed);
        rt.loadSceneImmediately(game::sceneIndex(game::SceneId::SingleGame));
        frames(1);
        seen.insert(slotOf(monitor(), *monitor().pCar));
    }
    EXPECT_GE(seen.size(), 2u);
}

TEST_F(QuickRaceFixture, TheCountdownShowsThreeItemsAndOpensTheRaceSevenSecondsAfterTheStart) {
    load();
    frames(1);
    // The start time is read after the frame in which the monitor starts, so every time below is
    // counted from the beginning of the countdown.
    const double started = rt.time().time;
    const auto& items = monitor().countDownItems;
    ASSERT_EQ(items.size(), 3u);
    // Gives the highest index among the active items, or -1 if none is active. The last check
    // therefore also shows that all three items are off again.
    auto shown = [&] {
        int n = -1;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->activeSelf()) n = static_cast<int>(i);
        return n;
    };
    EXPECT_EQ(shown(), -1);
    // The sample times 0.5, 1.5, 3.5 and 5.5 s keep well away from the moments when the items
    // change, so a frame of delay does not alter the answers.
    runUntil(started + 0.5);
    EXPECT_EQ(shown(), -1);
    runUntil(started + 1.5);
    EXPECT_EQ(shown(), 0);
    runUntil(started + 3.5);
    EXPECT_EQ(shown(), 1);
    runUntil(started + 5.5);
    EXPECT_EQ(shown(), 2);
    // Each wait ends on the first frame past it, so the race opens within a frame per wait of 7 s.
    runUntil(started + 6.95);
    EXPECT_FALSE(game::raceMonitor::racing);
    // Four frames of allowance match four waits: one with nothing shown and one for each of the
    // three items.
    runUntil(started + 7.0 + 4 * kStep);
    EXPECT_TRUE(game::raceMonitor::racing);
    EXPECT_EQ(shown(), -1);
}

TEST_F(QuickRaceFixture, EveryCarRegistersUnderItsNameTag) {
    load();
    // The cars are placed in the first frame; by the end of the second each one has its tag and
    // its entry on the leader board.
    frames(2);
    const game::raceMonitor& m = monitor();
    ASSERT_EQ(game::leaderBoard::lb.size(), 4u);
    // Counting the players guards the branch below: if no car were the monitor's own, every car
    // would pass as a computer car and only this count would fail.
    int players = 0;
    for (game::Drive* d : cars()) {
        ASSERT_NE(d->playerName, nullptr);
        auto* text = d->playerName->getComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->enabled()) << "the tag carries the name without showing it";
        auto* tag = d->playerName->getComponent<game::nameUIController>();
        // The tag follows the object that holds the rigid body, which is the part the physics
        // moves.
        EXPECT_EQ(tag->target, &d->rb->object());
        EXPECT_EQ(tag->carRend, d->jeepMesh);
        if (&d->object() == m.pCar) {
            ++players;
            EXPECT_EQ(text->text, "Tester");
        } else {
            const auto& names = game::raceMonitor::aiDisplayNames;
            EXPECT_NE(std::find(names.begin(), names.end(), text->text), names.end()) << text->text;
        }
        EXPECT_EQ(d->playerName->parent(), built.screen->panel) << "tags live on the race screen's layer";
    }
    EXPECT_EQ(players, 1);
}

TEST(AiDisplayNames, TwentySixNamesWithOneOfThemTwice) {
    const auto& names = game::raceMonitor::aiDisplayNames;
    // The set folds equal names together, so 26 entries with one repeat leave 25. Both numbers
    // have to change when the table is edited.
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(names.size(), 26u);
    EXPECT_EQ(distinct.size(), 25u);
}

// One stored track index and the active state expected of each of the three circuits. Each case
// sets exactly one flag.
struct TrackCase {
    int stored;
    bool first, second, third;
};

class TrackSwitch : public QuickRaceFixture, public ::testing::WithParamInterface<TrackCase> {};

// Only the circuit in force has active checkpoints, so each car's list is that circuit's.
TEST_P(TrackSwitch, TheStoredIndexPutsOneCircuitInForce) {
    const TrackCase c = GetParam();
    load(c.stored);
    frames(2);
    const auto& circuits = built.world.circuits;
    EXPECT_EQ(circuits[0].group->activeSelf(), c.first);
    EXPECT_EQ(circuits[1].group->activeSelf(), c.second);
    EXPECT_EQ(circuits[2].group->activeSelf(), c.third);
    // Turns the three flags into an index. The third circuit is taken when the first two flags are
    // false, which relies on each case having one true flag.
    const int inForce = c.first ? 0 : c.second ? 1 : 2;
    EXPECT_EQ(counter(*cars()[0]).checkPointCount, static_cast<int>(circuits[inForce].checkpoints.size()));
}

// Index 7 matches none of the three circuits, so this case expects the first one to be active,
// just as index 0 does.
INSTANTIATE_TEST_SUITE_P(Stored, TrackSwitch,
                         ::testing::Values(TrackCase{0, true, false, false}, TrackCase{1, false, true, false},
                                           TrackCase{2, false, false, true},
                                           TrackCase{7, true, false, false})); // no such track: unchanged

TEST_F(QuickRaceFixture, AChangedIndexSwitchesTheCircuitOnTheNextFrame) {
    load(0);
    frames(1);
    // Only the profile changes here and the scene is not loaded again, so the monitor has to read
    // the index anew while it runs.
    profile->setInt("DownTown", 2);
    frames(1);
    const auto& circuits = built.world.circuits;
    EXPECT_FALSE(circuits[0].group->activeSelf());
    EXPECT_FALSE(circuits[1].group->activeSelf());
    EXPECT_TRUE(circuits[2].group->activeSelf());
}

TEST_F(QuickRaceFixture, TheRaceDutiesWaitForTheCountdown) {
    profile->setInt("Controls", 0);
    load();
    frames(1);
    game::raceMonitor& m = monitor();
    game::Drive* player = m.pCar->getComponent<game::Drive>();
    // A car nobody drives, as a template left both controllers off.
    game::Drive* idle = nullptr;
    for (game::Drive* d : cars())
        if (d != player) idle = d;
    // The driver is switched off after the first frame, because the monitor's start switches it on
    // for the computer cars and would undo an earlier change.
    idle->getComponent<game::AiController>()->setEnabled(false);
    frames(5);
    EXPECT_EQ(m.totalCheckPoints->text, "");
    EXPECT_FALSE(idle->getComponent<game::AiController>()->enabled());
    EXPECT_EQ(player->maxSteerAngle, (*built.cars)[0].maxSteerAngle);

    // The flag is set by hand instead of waiting out the countdown. The same three things are then
    // checked again after a single frame: the idle car, the steering and the checkpoint text.
    game::raceMonitor::racing = true;
    frames(1);
    EXPECT_TRUE(idle->getComponent<game::AiController>()->enabled()) << "the sweep wakes the computer driver";
    EXPECT_FALSE(player->getComponent<game::AiController>()->enabled())
        << "the player's car keeps its controller";
    EXPECT_EQ(player->maxSteerAngle, 12.0f) << "arrow buttons steer less";
    const int count = static_cast<int>(built.world.circuits[0].checkpoints.size());
    // The text is the current checkpoint over the number of checkpoints. A car that has not passed
    // one yet stands at -1, so a circuit of 12 would read "-1/12".
    EXPECT_EQ(m.totalCheckPoints->text, "-1/" + std::to_string(count));
}

TEST_F(QuickRaceFixture, TiltControlsKeepTheCarsOwnSteering) {
    profile->setInt("Controls", 1);
    load();
    frames(1);
    // The steering limit is only touched while the race is on. Without this flag the expectation
    // would hold for either control scheme and prove nothing.
    game::raceMonitor::racing = true;
    frames(1);
    game::Drive* player = monitor().pCar->getComponent<game::Drive>();
    EXPECT_EQ(player->maxSteerAngle, (*built.cars)[0].maxSteerAngle);
}

TEST_F(QuickRaceFixture, SelectTrackLogsAndSetsTheMonitorsTrack) {
    load();
    frames(1);
    // The track is set on the monitor directly, with no frame in between, so the field must change
    // within the call.
    monitor().SelectTrack(2);
    EXPECT_EQ(monitor().apnaTrack, 2);
    EXPECT_TRUE(logged->contains("2"));
}

// A scene that gives the monitor no grid keeps it as the holder of the driving controls only.
TEST(RaceMonitorWithoutGrid, LeavesTheRaceFlagsAlone) {
    engine::Runtime rt;
    auto profile = engine::Profile::inMemory();
    profile->setInt("Multiplayer", 11);
    // The runtime gets a plain pointer, so the profile stays owned by this test and has to live
    // through the frames below.
    rt.provide<engine::Profile>(profile.get());
    rt.sceneList().add(
        0, "Free", [](engine::Scene& s) { s.createObject("RaceMonitor").addComponent<game::raceMonitor>(); });
    rt.loadSceneImmediately(0);
    // A monitor with a grid leaves this flag false after its first frame. Here it is set before
    // any frame runs, so it can stay true only if neither the start nor the later frames write to
    // it.
    game::raceMonitor::racing = true;
    for (int i = 0; i < 3; ++i) rt.frame(0.02f);
    EXPECT_TRUE(game::raceMonitor::racing);
    // The flag is static and outlives this runtime, so it is put back for the tests that follow in
    // the same process.
    game::raceMonitor::racing = false;
}

} // namespace
