// Test scaffolding for the race components: a runtime with a profile, one scene, and hand-made triggers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/leaderBoard.hpp"

namespace race_test {

using engine::Object;

struct RaceFixture : ::testing::Test {
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();

    void SetUp() override {
        rt.provide<engine::Profile>(profile.get());
        setMode(11);
        rt.sceneList().add(0, "Test", [](engine::Scene&) {});
        rt.loadSceneImmediately(0);
        game::leaderBoard::reset();
    }
    void TearDown() override { game::leaderBoard::reset(); }

    engine::Scene& scene() { return *rt.activeScene(); }
    void setMode(int mode) { profile->setInt("Multiplayer", mode); }
    void frame() { rt.frame(1.0f / 60.0f); }

    Object& trigger(const std::string& name, const std::string& tag = "checkpoint",
                    Object* parent = nullptr) {
        Object& o = scene().createObject(name, parent);
        o.tag = tag;
        return o;
    }
    // The car body's collider entering a trigger, as the physics reports it.
    static void pass(game::checkpointManager& m, Object& trigger) {
        engine::Contact c;
        c.other = &trigger;
        m.onTriggerEnter(c);
    }
    game::checkpointManager& manager() {
        Object& body = scene().createObject("body");
        body.tag = "car";
        return body.addComponent<game::checkpointManager>();
    }
};

} // namespace race_test
