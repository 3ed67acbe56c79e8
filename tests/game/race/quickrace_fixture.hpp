// Test scaffolding for the quick race: a runtime with profile, sound bank and log sink, and scene 9 built in
// it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/sound_bank.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/store/profile.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/leaderBoard.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/single_game.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/SmoothFollow.hpp"

namespace quickrace_test {

// Builds the quick race in a runtime of its own and lets tests step it frame by frame. SetUp hands
// the runtime its services and stores the player's settings; a test then calls load, which
// registers the scene builder and runs it, and only after that may it use scene, monitor, cars or
// built. Time moves only through frames and runUntil, in steps of kStep. Race state held in static
// members is put back at the end.
struct QuickRaceFixture : ::testing::Test {
    static constexpr float kStep = engine::kPhysicsStep;
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    std::shared_ptr<engine::MemorySink> logged = std::make_shared<engine::MemorySink>();
    engine::SoundBank sounds;
    // Replaced by each run of the builder, so pointers taken from it before a restart belong to
    // the old scene.
    game::SingleGameResult built;
    // Counts runs of the builder, which lets a test recognise a reload.
    int builds = 0;

    void SetUp() override {
        rt.provide<engine::Profile>(profile.get());
        rt.provide<engine::SoundBank>(&sounds);
        rt.log().addSink(logged);
        rt.time().fixedDeltaTime = kStep;
        profile->setInt("Multiplayer", 11);
        profile->setInt("Controls", 1);
        // The finish looks for this name on the result rows, so tests compare rows with "Tester".
        profile->setString("playerName", "Tester");
        game::raceMonitor::racing = false;
        game::raceMonitor::totallaps = 1;
    }
    void TearDown() override {
        // The scenes go first, while the services they use still exist. The static values after
        // them would otherwise carry over into the next test.
        rt.unloadScenes();
        game::raceMonitor::racing = false;
        game::raceMonitor::totallaps = 1;
        game::SmoothFollow::playerCar = nullptr;
        game::leaderBoard::reset();
    }

    // Scene 9 under its own name, so the quick-race finish rules apply.
    void load(int track = 0, bool screen = true, std::uint64_t seed = 1) {
        // Track and seed have to be set before loading, since the scene is built inside
        // loadSceneImmediately.
        profile->setInt("DownTown", track);
        rt.random().reseed(seed);
        // The builder stays registered, so a restart runs it again with the same screen option and
        // refreshes built.
        rt.sceneList().add(game::sceneIndex(game::SceneId::SingleGame), "SingleGame",
                           [this, screen](engine::Scene& s) {
                               game::SingleGameOptions o;
                               o.look = false;
                               o.screen = screen;
                               built = game::buildSingleGame(s, o);
                               ++builds;
                           });
        rt.loadSceneImmediately(game::sceneIndex(game::SceneId::SingleGame));
        ASSERT_TRUE(built.ok) << built.error;
    }

    engine::Scene& scene() { return *rt.activeScene(); }
    game::raceMonitor& monitor() { return *built.monitor; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kStep);
    }
    // Steps until the clock reaches gameTime; the small margin stops rounding from costing an
    // extra frame. The clock must be running, as at time scale 0 it would never get there.
    void runUntil(double gameTime) {
        while (rt.time().time + 1e-6 < gameTime) rt.frame(kStep);
    }
    std::vector<game::Drive*> cars() { return scene().findObjectsOfType<game::Drive>(); }
    // The checkpoint counter sits on the object of the car's rigid body, not on the one that holds
    // Drive.
    static game::checkpointManager& counter(game::Drive& d) {
        return *d.rb->object().getComponent<game::checkpointManager>();
    }
};

} // namespace quickrace_test
