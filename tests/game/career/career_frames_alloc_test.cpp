// The career's frames allocate nothing once running: a live level driven by the computer (clock,
// distance, guide, counter, route triggers) and the level cards with their readout and two log lines.
#include "../../common/alloc_counter.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/sound_bank.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/store/profile.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/scenes/checkpoint_mode.hpp"
#include "game/scenes/checkpoint_track.hpp"
#include "game/vehicle/car_driver.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace {

// Loads two scenes in turn through a real Runtime, lets each settle, then counts allocations over
// a fixed run of frames and expects none. The services and profile values are in place before the
// first load, because the scene builder runs during it. The race flags are static and outlive the
// scenes, so they are reset at the end for the tests that follow.
TEST(CareerFrames, ALiveLevelAndTheLevelCardsAllocateNothingInTheSteadyState) {
    engine::Runtime rt;
    auto profile = engine::Profile::inMemory();
    engine::Input input;
    rt.provide<engine::Profile>(profile.get());
    rt.provide<engine::SoundBank>(&cartest::sounds());
    input.provideTo(rt);
    // The fixed step equals the frame time used for the level, so a frame there advances physics
    // by one step.
    rt.time().fixedDeltaTime = engine::kPhysicsStep;
    profile->setInt("Multiplayer", 12);
    profile->setInt("OpenLevel", 3);
    // Declared outside the builder because the lambda fills it by reference during the load, and
    // the checks after the load read it.
    game::CheckPointModeResult level;
    rt.sceneList().add(12, "CheckPointMode", [&](engine::Scene& s) {
        game::CheckPointModeOptions o;
        o.look = false;
        level = game::buildCheckPointMode(s, o);
    });
    rt.sceneList().add(10, "CheckPointTrack", [](engine::Scene& s) { game::buildCheckPointTrack(s); });

    rt.loadSceneImmediately(12);
    ASSERT_TRUE(level.ok) << level.error;
    rt.frame(engine::kPhysicsStep);
    engine::Object& car = *level.monitor->pCar;
    game::driverOf(car, game::DriverKind::Player)->setEnabled(false);
    game::driverOf(car, game::DriverKind::Computer)->setEnabled(true);
    while (!game::CheckPointMonitor::racing && rt.time().time < 10.0) rt.frame(engine::kPhysicsStep);
    // These frames let buffers reach their working size first; growth on first use is not what is
    // being counted.
    for (int i = 0; i < 200; ++i) rt.frame(engine::kPhysicsStep);
    const int driving = alloctest::countAllocations([&] {
        for (int i = 0; i < 300; ++i) rt.frame(engine::kPhysicsStep);
    });
    EXPECT_EQ(driving, 0) << "a live level";
    // Had the level ended during the 300 frames, a count of zero would say nothing about a live
    // one.
    EXPECT_TRUE(game::CheckPointMonitor::racing);

    rt.loadSceneImmediately(10);
    // The cards run at 60 frames a second: half a second to settle, then one second counted.
    for (int i = 0; i < 30; ++i) rt.frame(1.0f / 60.0f);
    const int cards = alloctest::countAllocations([&] {
        for (int i = 0; i < 60; ++i) rt.frame(1.0f / 60.0f);
    });
    EXPECT_EQ(cards, 0) << "the level cards";
    rt.unloadScenes();
    cartest::resetRaceFlags();
}

} // namespace
