// CheckPointMonitor: the per-level table, banner and countdown, the clock and its texts, the one fail,
// pause, the ways out (the carried racing flag mended), the fallbacks for a bad level or car, and the
// driving tweaks of a live run.
#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "game/ai/AiController.hpp"
#include "game/career/career_levels.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "tests/game/career/career_fixture.hpp"

namespace {

using careertest::LevelRig;
using game::CheckPointMonitor;

// Runs whole career levels in a LevelRig and checks what CheckPointMonitor does to the scene as
// time passes. A test sets profile keys or monitor fields first, lets frames run so that the
// monitor places its car and steps through the countdown, then reads the panels, texts, sounds and
// time left. The racing flag is static and so outlives a single rig; several tests depend on a new
// level clearing it. The constant below is the log line that stands for one interstitial request,
// so counting it counts the requests.
constexpr const char* kInterstitial = "career: no ad manager in this scene, the interstitial video is skipped";

TEST(CareerTexts, TheClockAndTheDistanceKeepTwoIntegerDigits) {
    struct Row {
        float value;
        const char* clock;
        const char* distance;
    };
    // Rounding comes before padding. 99.996 rounds up to 100.00 and gains a digit, -0.004 rounds
    // to zero and loses its sign, and -0.01 keeps its sign on the clock but is plain zero at the
    // distance's single decimal.
    const Row rows[] = {
        {9.35f, "09.35", "09.4 m"},     {120.0f, "120.00", "120.0 m"}, {-0.01f, "-00.01", "00.0 m"},
        {0.0f, "00.00", "00.0 m"},      {20.0f, "20.00", "20.0 m"},    {7.44f, "07.44", "07.4 m"},
        {152.04f, "152.04", "152.0 m"}, {-0.004f, "00.00", "00.0 m"},  {99.996f, "100.00", "100.0 m"},
    };
    for (const Row& r : rows) {
        char buffer[24];
        EXPECT_EQ(game::career::formatLevelTime(r.value, buffer), r.clock) << r.value;
        EXPECT_EQ(game::career::formatDistance(r.value, buffer), r.distance) << r.value;
    }
}

// Levels are counted from 0 here. The reward is 1000 x (n + 3), so 3000 for n = 0 and 12000 for n
// = 9. The limit grows by ten seconds a level from 20 to 100, then the last one jumps to 120.
// Start points follow no such rule: n = 2 and n = 4 share track 0 but start at points 1 and 0.
TEST(CareerLevels, RewardsLimitsTracksAndStartPointsFollowTheLevelNumber) {
    const int rewards[10] = {3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000};
    const float limits[10] = {20, 30, 40, 50, 60, 70, 80, 90, 100, 120};
    const int spawns[10] = {0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(game::career::reward(n), rewards[n]);
        EXPECT_EQ(game::career::defaultTimeLimit(n), limits[n]);
        EXPECT_EQ(game::career::trackOf(n), n % 2);
        EXPECT_EQ(game::career::spawnOf(n), spawns[n]) << "level " << n + 1;
    }
}

// Every level: the car at its start point, its track and its group shown, the banner for six seconds.
TEST(CheckPointMonitorRun, EachLevelPlacesTheCarAndShowsItsTrackGroupAndBanner) {
    for (int n = 0; n < 10; ++n) {
        // The rig takes the number of countdown items, then the stored level, then the stored car.
        // A new rig per level keeps one level's panels out of the next one's checks.
        LevelRig rig(0, n);
        rig.world.frames(1);
        // An assertion rather than an expectation, because the lines below read through pCar.
        ASSERT_NE(rig.monitor->pCar, nullptr) << "level " << n + 1;
        const engine::Object& spawn = *rig.spawns[static_cast<std::size_t>(game::career::spawnOf(n))];
        // A frame has already run since the car was placed, so the match is to within 0.05 and not
        // exact.
        EXPECT_NEAR(glm::distance(rig.monitor->pCar->transform.position(), spawn.transform.position()), 0.0f, 0.05f);
        EXPECT_TRUE(rig.tracks[static_cast<std::size_t>(n % 2)]->activeSelf());
        EXPECT_FALSE(rig.tracks[static_cast<std::size_t>(1 - n % 2)]->activeSelf());
        for (int k = 0; k < 10; ++k) EXPECT_EQ(rig.levels[static_cast<std::size_t>(k)]->activeSelf(), k == n);
        EXPECT_TRUE(rig.banners[static_cast<std::size_t>(n)]->activeSelf());
        // With the first frame this is still just short of six seconds; the 0.2 s below carries
        // the banner past it.
        rig.world.seconds(5.9f);
        EXPECT_TRUE(rig.banners[static_cast<std::size_t>(n)]->activeSelf());
        rig.world.seconds(0.2f);
        EXPECT_FALSE(rig.banners[static_cast<std::size_t>(n)]->activeSelf()) << "level " << n + 1;
        EXPECT_EQ(rig.monitor->timeLimit(n), game::career::defaultTimeLimit(n));
    }
}

// The controllers sit on the car's root, while the checkpoint counter is on its first child, the
// body. The camera's static target must be the body's transform and not the root's.
TEST(CheckPointMonitorRun, ThePlacedCarIsThePlayersWithItsCounterOnAndTheCameraOnIt) {
    LevelRig rig;
    rig.world.frames(1);
    engine::Object& car = *rig.monitor->pCar;
    EXPECT_TRUE(car.getComponent<game::playerController>()->enabled());
    EXPECT_FALSE(car.getComponent<game::AiController>()->enabled());
    EXPECT_TRUE(car.child(0)->getComponent<game::checkpointManager>()->enabled());
    EXPECT_EQ(game::SmoothFollow::playerCar, &car.child(0)->transform);
}

// The countdown is one second of lead and then two for each item: 1 + 2 x 4 = 9 s here, 5 s with
// two items and 1 s with none. Other tests pick their waits by the same sum.
TEST(CheckPointMonitorRun, FourCountdownItemsStartTheClockAtNineSeconds) {
    LevelRig rig(4);
    rig.world.frames(1);
    for (engine::Object* item : rig.countdown) EXPECT_FALSE(item->activeSelf());
    rig.world.seconds(1.1f);
    EXPECT_TRUE(rig.countdown[0]->activeSelf());
    rig.world.seconds(7.7f); // 8.8 s in: the last item shows
    EXPECT_TRUE(rig.countdown[3]->activeSelf());
    EXPECT_FALSE(CheckPointMonitor::racing);
    EXPECT_EQ(rig.timeText->text, "20.00") << "the full limit until the run is live";
    EXPECT_FLOAT_EQ(rig.left(), 20.0f);
    rig.world.seconds(0.5f); // each wait ends on the first frame past it: a frame late at most
    EXPECT_TRUE(CheckPointMonitor::racing);
    EXPECT_FALSE(rig.countdown[3]->activeSelf());
    EXPECT_LT(rig.left(), 20.0f);
    // About 9.3 s have passed and some 0.3 s of them were live, which leaves near 19.7. A clock
    // that had started during the countdown would fall under this floor.
    EXPECT_GT(rig.left(), 19.6f);
    // Seven characters fit any distance from 100.0 to 999.9 m, so the check does not hang on the
    // exact spot of the car.
    EXPECT_EQ(rig.distanceText->text.size(), 7u) << rig.distanceText->text; // "100.0 m" away, give or take
}

TEST(CheckPointMonitorRun, ALimitOfZeroFailsOnTheFirstFrameOnceWithOneInterstitial) {
    LevelRig rig(4);
    // Set before the first frame, so the level starts with no time at all.
    rig.monitor->Level1Time = 0.0f;
    rig.world.frames(1);
    EXPECT_TRUE(rig.failPanel->activeSelf()) << "during the countdown";
    // The flag starts true and drops to false once the interstitial has been asked for, which is
    // what keeps a second request from following.
    EXPECT_FALSE(rig.monitor->shownsAd);
    EXPECT_FALSE(rig.drive().highAccel->enabled());
    EXPECT_FALSE(rig.drive().skidSound->enabled());
    EXPECT_EQ(rig.timeText->text, "00.00");
    // The request is logged about a second after the fail: nothing yet at 0.9 s, one line at 1.1
    // s.
    rig.world.seconds(0.9f);
    EXPECT_EQ(rig.lines(kInterstitial), 0);
    rig.world.seconds(0.2f);
    EXPECT_EQ(rig.lines(kInterstitial), 1);
    // The countdown still ends, and the run goes live with the time gone: nothing fails a second time.
    rig.world.seconds(10.0f);
    EXPECT_EQ(rig.lines(kInterstitial), 1);
}

TEST(CheckPointMonitorRun, TheClockRunsOutOnceAndKeepsShowingWhereItStopped) {
    LevelRig rig;
    rig.monitor->Level1Time = 0.5f;
    // The rig has no countdown items, so the run is live after the one-second lead.
    const float failedAt = rig.world.until([&] { return rig.failPanel->activeSelf(); }, 5.0f);
    EXPECT_NEAR(failedAt, 1.5f, 0.05f) << "one second of countdown lead, then half a second";
    EXPECT_FALSE(CheckPointMonitor::racing);
    EXPECT_LE(rig.left(), 0.0f);
    // The clock is not clamped at zero. It keeps the last step that crossed it, so it may stop a
    // fraction of a second below.
    EXPECT_GT(rig.left(), -0.03f);
    // One more frame lets the text catch up with the stopped clock. Three texts are accepted
    // because the overshoot depends on where the last step fell.
    rig.world.frames(1);
    const std::string shown = rig.timeText->text;
    EXPECT_TRUE(shown == "-00.01" || shown == "-00.02" || shown == "00.00") << shown;
    rig.failPanel->setActive(false); // a failed panel closed by hand does not come back
    rig.world.seconds(3.0f);
    EXPECT_FALSE(rig.failPanel->activeSelf());
    EXPECT_EQ(rig.timeText->text, shown);
    EXPECT_EQ(rig.lines(kInterstitial), 1);
}

TEST(CheckPointMonitorRun, PauseFreezesTheClockAndTheCountdownAndResumePlaysBothSounds) {
    LevelRig rig(2);
    rig.world.seconds(6.0f); // live since 5 s
    ASSERT_TRUE(CheckPointMonitor::racing);
    rig.monitor->PauseCheckRace();
    EXPECT_TRUE(rig.pauseMenu->activeSelf());
    EXPECT_TRUE(rig.monitor->pauseMenuShown());
    EXPECT_FALSE(rig.drive().highAccel->isPlaying());
    const float frozen = rig.left();
    // Three seconds would clearly show on a running clock, so equality here means that no game
    // time went by.
    rig.world.seconds(3.0f);
    EXPECT_FLOAT_EQ(rig.left(), frozen);
    rig.monitor->ResumeCheckRace();
    EXPECT_FALSE(rig.pauseMenu->activeSelf());
    EXPECT_EQ(rig.world.rt.time().timeScale, 1.0f);
    EXPECT_TRUE(rig.drive().highAccel->isPlaying());
    EXPECT_TRUE(rig.drive().skidSound->isPlaying()) << "also when the car was not skidding";
    rig.world.seconds(1.0f);
    EXPECT_LT(rig.left(), frozen);

    // Three items would make this rig live at 1 + 2 x 3 = 7 s. It is paused at 2 s and then given
    // ten more, so a countdown in real time would have ended. The racing flag is still true from
    // the first rig; the new level's start clears it, and the last check is about this rig.
    LevelRig early(3);
    early.world.seconds(2.0f);
    early.monitor->PauseCheckRace();
    early.world.seconds(10.0f);
    EXPECT_FALSE(CheckPointMonitor::racing) << "the countdown waits in game time too";
}

// Each way out of a level clears the run, so the next career scene's countdown starts from a stopped
// clock. Pressed during a live run, the home and level-card buttons used to carry racing along.
TEST(CheckPointMonitorRun, EveryWayOutClearsTheRunAndLoadsItsScene) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*press)(CheckPointMonitor&);
        int scene;
    };
    // RestartLevel and restartLevel are two methods that differ in one letter's case: the first
    // ends in scene 12, the second in scene 0.
    const Case cases[] = {
        {"GoToHome", [](CheckPointMonitor& m) { m.GoToHome(game::SceneId::HomeMenu); }, 3},
        {"GotoCheckTrack", [](CheckPointMonitor& m) { m.GotoCheckTrack(game::SceneId::CheckPointTrack); }, 10},
        {"ExitLevel", [](CheckPointMonitor& m) { m.ExitLevel(); }, 3},
        {"RestartLevel", [](CheckPointMonitor& m) { m.RestartLevel(); }, 12},
        {"restartLevel", [](CheckPointMonitor& m) { m.restartLevel(); }, 0},
    };
    for (const Case& c : cases) {
        LevelRig rig;
        // Empty scenes are enough, as the test asks only which index becomes active.
        for (int i : {3, 10, 12}) rig.world.rt.sceneList().add(i, "Scene" + std::to_string(i), [](engine::Scene&) {});
        rig.world.seconds(1.5f);
        ASSERT_TRUE(CheckPointMonitor::racing);
        c.press(*rig.monitor);
        // The flag must be down as soon as the button is handled, before the load that the next
        // frame carries out.
        EXPECT_FALSE(CheckPointMonitor::racing) << c.name;
        rig.world.frames(1);
        EXPECT_EQ(rig.world.rt.activeSceneIndex(), c.scene) << c.name;
    }
}

TEST(CheckPointMonitorRun, ALevelStartsStoppedEvenWhenTheLastOneWasLeftRunning) {
    LevelRig rig(4);
    CheckPointMonitor::racing = true; // left live by a way out that did not clear it
    rig.world.frames(1);
    EXPECT_FALSE(CheckPointMonitor::racing);
    // Five seconds are still inside the nine-second countdown, so the full limit must be left.
    rig.world.seconds(5.0f);
    EXPECT_FLOAT_EQ(rig.left(), 20.0f) << "no clock during the countdown";
}

TEST(CheckPointMonitorRun, ALevelOrCarThatIsNoneFallsBackToLevelOneOrCarZeroWithAWarning) {
    LevelRig badLevel(0, 15);
    badLevel.world.frames(1);
    EXPECT_TRUE(badLevel.world.sink->contains(
        "CheckPointMonitor: \"OpenLevel\" holds 15, which is no level; level 1 is played instead"));
    // The stored key is repaired too, not just the level in play: index 0 is the level that the
    // warning calls level 1.
    EXPECT_EQ(badLevel.world.profile->getInt("OpenLevel"), 0);
    ASSERT_NE(badLevel.monitor->pCar, nullptr);
    EXPECT_TRUE(badLevel.levels[0]->activeSelf());
    // Past the one-second lead, so about a second of the limit is used up.
    badLevel.world.seconds(2.0f);
    EXPECT_LT(badLevel.left(), 20.0f) << "level 1's clock runs";

    // The level is valid this time; the third argument stores a car that the scene does not have.
    LevelRig badCar(0, 0, 99);
    badCar.world.frames(1);
    EXPECT_TRUE(badCar.world.sink->contains(
        "CheckPointMonitor: \"playerCar\" holds 99, which is no car here; the first car drives instead"));
    ASSERT_NE(badCar.monitor->pCar, nullptr);
    EXPECT_EQ(badCar.monitor->pCar->name, cartest::catalog().cars[0].key);
}

TEST(CheckPointMonitorRun, ALiveRunTunesThePlayersCarAndTheComputerKeepsItsOwn) {
    LevelRig rig;
    rig.world.profile->setInt("Controls", 2);
    // The car's own values come from the catalogue, so the test still holds when the car is
    // retuned there.
    const float ownBrake = cartest::catalog().cars[0].maxBrakeTorque;
    const float ownSteer = cartest::catalog().cars[0].maxSteerAngle;
    rig.world.frames(1);
    EXPECT_FLOAT_EQ(rig.drive().maxBrakeTorque, ownBrake) << "not during the countdown";
    // This ends the one-second lead. The monitor now writes its own brake and steering values over
    // those of the car.
    rig.world.seconds(1.2f);
    EXPECT_FLOAT_EQ(rig.drive().maxBrakeTorque, 10000.0f);
    EXPECT_FLOAT_EQ(rig.drive().maxSteerAngle, 16.0f);
    EXPECT_FLOAT_EQ(rig.monitor->pCar->getComponent<game::playerController>()->tiltingSpeed, 2.5f);

    // Swapping the enabled controller hands the car to the computer in the middle of the run. One
    // frame is enough to bring back the catalogue's values, so the tuning follows whoever drives
    // and is not a one-time write.
    rig.monitor->pCar->getComponent<game::playerController>()->setEnabled(false);
    rig.monitor->pCar->getComponent<game::AiController>()->setEnabled(true);
    rig.world.frames(1);
    EXPECT_FLOAT_EQ(rig.drive().maxBrakeTorque, ownBrake);
    EXPECT_FLOAT_EQ(rig.drive().maxSteerAngle, ownSteer);
}

TEST(CheckPointMonitorRun, TheClaimOpensTheNotReadyPanelUntilVideosCanPlayAndCloseShutsIt) {
    LevelRig rig;
    rig.world.frames(1);
    rig.monitor->ShowClaimAd();
    EXPECT_TRUE(rig.notReady->activeSelf());
    rig.monitor->CloseNotReadyPanel();
    EXPECT_FALSE(rig.notReady->activeSelf());
}

TEST(CheckPointMonitorRun, OutsideTheCareerModeTheCarIsPlacedButNoClockRuns) {
    LevelRig rig;
    // Written before any frame runs, so the monitor starts up outside the career mode.
    rig.world.profile->setInt("Multiplayer", 11);
    rig.world.seconds(3.0f);
    ASSERT_NE(rig.monitor->pCar, nullptr);
    EXPECT_FALSE(rig.levels[0]->activeSelf());
    EXPECT_FLOAT_EQ(rig.left(), 20.0f);
    // Three seconds would have been enough for a live clock. Empty text shows that the clock was
    // not even drawn once.
    EXPECT_TRUE(rig.timeText->text.empty());
}

} // namespace
