// The career level scene whole, headless: at half throttle level 1 fails with the failed panel once; the
// screen's clock, distance, counter and the guide to the next checkpoint follow the run.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/sound_bank.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/text.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/input/playerController.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/scenes/career_guide.hpp"
#include "game/scenes/checkpoint_mode.hpp"
#include "game/scenes/checkpoint_mode_screen.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/car_driver.hpp"
#include "tests/engine/ads/fake_video_ads.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace {

// Plays a career level without a window, with the computer driving, and compares the panels, texts
// and guide with what the run did. SetUp provides the services, builds the scene through the scene
// list and runs one frame, after which the monitor has its car. A test then calls autopilot and
// steps frames of this length until the event it waits for or a time cap. The profile carries the
// choice of level in and the results out, and the static race flags are reset before and after
// each test.
constexpr float kStep = engine::kPhysicsStep;

// The runtime is declared first and so destroyed last, after the services it holds pointers to.
// TearDown therefore unloads the scenes while those services still exist.
class LevelScene : public ::testing::Test {
protected:
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    std::shared_ptr<engine::MemorySink> sink = std::make_shared<engine::MemorySink>();
    engine::Input input;
    adstest::FakeVideoAds videoAds;
    game::CheckPointModeResult built;

    void SetUp() override {
        // The flags are static, so an earlier test in the same process may have left them set.
        cartest::resetRaceFlags();
        rt.provide<engine::Profile>(profile.get());
        rt.provide<engine::SoundBank>(&cartest::sounds());
        input.provideTo(rt);
        rt.log().addSink(sink);
        rt.time().fixedDeltaTime = kStep;
        profile->setInt("Multiplayer", 12);
        profile->setInt("OpenLevel", 0);
        profile->setInt("firstRaceOver", 1); // the first race shows no interstitial
        rt.provide<engine::VideoAds>(&videoAds);
        // The builder does not run here but inside the load below, and that is when `built` gets
        // its value.
        rt.sceneList().add(12, "CheckPointMode", [this](engine::Scene& s) {
            game::CheckPointModeOptions o;
            o.look = false;
            built = game::buildCheckPointMode(s, o);
        });
        rt.loadSceneImmediately(12);
        ASSERT_TRUE(built.ok) << built.error;
        rt.frame(kStep);
        ASSERT_NE(built.monitor->pCar, nullptr);
    }
    void TearDown() override {
        rt.unloadScenes();
        cartest::resetRaceFlags();
    }
    // The computer driver takes the car, with `throttle` of its torque.
    void autopilot(float throttle) {
        engine::Object& car = *built.monitor->pCar;
        game::driverOf(car, game::DriverKind::Player)->setEnabled(false);
        game::driverOf(car, game::DriverKind::Computer)->setEnabled(true);
        // The factor is applied to the current torque, so calls add up: two calls with 0.5 leave a
        // quarter.
        car.getComponent<game::Drive>()->torque *= throttle;
    }
    // Returns a reference to the component's own string, so it shows later changes. The Text must
    // sit on the object itself, not on a child.
    const std::string& text(engine::Object* o) const { return o->getComponent<engine::Text>()->text; }
};

TEST_F(LevelScene, AtHalfThrottleLevelOneFailsWithTheFailedPanelOnce) {
    autopilot(0.5f);
    const game::CheckPointModeScreen& screen = *built.screen;
    // Counts changes from hidden to shown. A panel that stays up for many frames counts once, and
    // one that closed and opened again would count twice.
    int failedShown = 0;
    bool wasShown = false;
    // Runs on after the failure up to 40 seconds of game time, so a second showing or a late pass
    // would still be caught.
    while (rt.time().time < 40.0) {
        rt.frame(kStep);
        const bool shown = screen.failPanel->activeSelf();
        if (shown && !wasShown) ++failedShown;
        wasShown = shown;
        // The player has the car back and, seeing the panel, holds the handbrake: it would otherwise coast
        // over the line and still pass.
        if (shown) input.setAxisOverride("Jump", 1.0f);
        ASSERT_FALSE(screen.passPanels[0]->activeSelf()) << "passed at " << rt.time().time;
    }
    EXPECT_TRUE(built.monitor->pCar->getComponent<game::playerController>()->enabled());
    EXPECT_EQ(failedShown, 1);
    EXPECT_TRUE(screen.failPanel->activeSelf());
    // Comparing the whole list checks the number as well as the name: a second showing would make
    // it longer.
    EXPECT_EQ(videoAds.shown, std::vector<std::string>{"video"});
    EXPECT_EQ(profile->getInt("Level1Passed"), 0);
    EXPECT_EQ(profile->getInt("coins"), 0);
    EXPECT_FALSE(game::CheckPointMonitor::racing);
    // The balance changes while the panel is already up, so "4321" can appear only if the panel
    // reads the profile again.
    profile->setInt("coins", 4321);
    rt.frame(kStep);
    const engine::Object* coins = screen.failPanel->findChild("coins");
    ASSERT_NE(coins, nullptr);

    EXPECT_EQ(coins->getComponent<engine::Text>()->text, "4321") << "the balance shows on the failed panel";
}

// Every wait has a cap on game time, so a car that gets stuck leads to a failed check and not to
// an endless loop.
TEST_F(LevelScene, TheScreenFollowsTheRunAndPointsToTheNextCheckpoint) {
    const game::CheckPointModeScreen& screen = *built.screen;
    EXPECT_TRUE(screen.banners[0]->activeSelf());
    EXPECT_FALSE(screen.banners[1]->activeSelf());
    autopilot(1.0f);
    while (!game::CheckPointMonitor::racing && rt.time().time < 10.0) rt.frame(kStep);
    // A few frames after the start let the clock run down a little, so it reads strictly below 20.
    for (int i = 0; i < 10; ++i) rt.frame(kStep);
    EXPECT_EQ(text(screen.timeText).size(), 5u) << text(screen.timeText);
    EXPECT_LT(std::stof(text(screen.timeText)), 20.0f);
    EXPECT_EQ(text(screen.distanceText).substr(text(screen.distanceText).size() - 2), " m");
    // stof stops at the first character it cannot use, so the " m" at the end is ignored: "450 m"
    // would give 450.
    EXPECT_GT(std::stof(text(screen.distanceText)), 400.0f) << "the goal is at the far end of the route";

    const std::vector<engine::Object*>& route = built.ground.levels[0].checkpoints;
    // The counter is looked up on the car's first child, so this depends on the order of the car's
    // children.
    const game::checkpointManager& cpm = *built.monitor->pCar->child(0)->getComponent<game::checkpointManager>();
    while (cpm.checkPoint < 1 && rt.time().time < 30.0) rt.frame(kStep);
    // The count may have changed late in the last frame; one more frame lets the screen and the
    // guide catch up.
    rt.frame(kStep);
    ASSERT_EQ(cpm.checkPoint, 1);
    EXPECT_EQ(text(screen.counter), "1/" + std::to_string(route.size()));
    // checkPoint is the index of the last checkpoint passed, and "00" is index 0. At 1, the next
    // one is therefore route[2].
    EXPECT_EQ(built.guide->target(), route[2]);
    EXPECT_EQ(screen.beacon->transform.position(), route[2]->transform.position());
    EXPECT_EQ(text(screen.arrow), "\u2191") << "the next checkpoint lies straight ahead";

    while (cpm.checkPoint < static_cast<int>(route.size()) - 1 && rt.time().time < 30.0) rt.frame(kStep);
    // The wait ends at the last index, which is 4 for a route of five, and the guide needs one
    // more frame to move on to the goal.
    rt.frame(kStep);
    EXPECT_EQ(built.guide->target(), built.ground.levels[0].goal) << "once all are passed, the way is the finish";
}

// An arrow covers 45 degrees centred on its direction, so the borders fall on halves: 22 is still
// straight up and 23 is already up-right. Negative angles point left, and full turns wrap, so 270
// gives the same arrow as -90.
TEST(CareerGuideArrow, EachEighthOfTheCompassHasItsArrow) {
    const struct {
        float degrees;
        const char* arrow;
    } rows[] = {{0, "\u2191"},    {22, "\u2191"},   {23, "\u2197"},  {90, "\u2192"},   {135, "\u2198"},
                {180, "\u2193"},  {-180, "\u2193"}, {-90, "\u2190"}, {-45, "\u2196"},  {-23, "\u2196"},
                {-22, "\u2191"},  {270, "\u2190"},  {359, "\u2191"}, {-135, "\u2199"}, {200, "\u2193"}};
    for (const auto& r : rows) EXPECT_STREQ(game::CareerGuide::arrowFor(r.degrees), r.arrow) << r.degrees;
}

} // namespace
