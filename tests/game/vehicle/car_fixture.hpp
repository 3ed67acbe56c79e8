// Test support for the car: a runtime with profile, input and log sink, a flat ground, and built cars.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/sound_bank.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/store/profile.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/car_catalog.hpp"
#include "game/scenes/car_template.hpp"
#include "game/vehicle/Drive.hpp"

namespace cartest {

// Calls a driving function every frame, where a controller would: after the physics steps.
class ScriptedDriver : public engine::Component {
public:
    std::function<void(game::Drive&)> drive;
    void update() override {
        if (drive) drive(*getComponent<game::Drive>());
    }
};

// The shipped catalog, read once per test binary.
inline const game::CarCatalog& catalog() {
    static const game::CarCatalog c = game::loadCarCatalog(game::defaultCarCatalogPath());
    return c;
}

// Synthesised once per test binary: making the clips again for every car costs more than the test.
inline engine::SoundBank& sounds() {
    static engine::SoundBank bank;
    return bank;
}

// Every test starts from the shared flags' starting values.
inline void resetRaceFlags() {
    game::raceMonitor::racing = false;
    game::raceMonitor::totallaps = 1;
    game::CheckPointMonitor::racing = false;
    game::CheckPointMonitor::totallaps = 1;
}

class CarWorld {
public:
    static constexpr float dt = engine::kPhysicsStep; // one physics step per frame

    explicit CarWorld(std::string sceneName = "Test") {
        resetRaceFlags();
        sink = std::make_shared<engine::MemorySink>();
        rt.log().addSink(sink);
        profile = engine::Profile::inMemory();
        rt.provide<engine::Profile>(profile.get());
        rt.provide<engine::Input>(&input);
        rt.provide<engine::SoundBank>(&sounds());
        rt.addFrameSystem(input);
        rt.time().fixedDeltaTime = engine::kPhysicsStep;
        rt.sceneList().add(0, sceneName, [](engine::Scene&) {});
        rt.loadSceneImmediately(0);
        scene = rt.activeScene();
        scene->system<engine::PhysicsWorld>();
    }
    ~CarWorld() {
        rt.unloadScenes();
        resetRaceFlags();
    }

    engine::Object& ground(float size = 2000.0f) {
        engine::Object& g = scene->createObject("Ground");
        g.transform.setPosition({0.0f, -0.5f, 0.0f});
        g.addComponent<engine::BoxCollider>().size = {size, 1.0f, size};
        return g;
    }

    game::CarParts car(int index, glm::vec3 at = {0.0f, 1.0f, 0.0f}, float yaw = 0.0f) {
        return car(catalog().cars.at(index), at, yaw);
    }
    game::CarParts car(const game::CarModel& model, glm::vec3 at = {0.0f, 1.0f, 0.0f}, float yaw = 0.0f) {
        game::CarParts parts = game::buildCarTemplate(*scene, model);
        parts.root->transform.setPosition(at);
        parts.root->transform.setEulerAngles({0.0f, yaw, 0.0f});
        return parts;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    void seconds(float s) { frames(static_cast<int>(s / dt + 0.5f)); }
    // Steps until the condition holds or the time runs out; returns the game time it took (or -1).
    float until(const std::function<bool()>& done, float limit) {
        const double start = rt.time().time;
        while (rt.time().time - start < limit) {
            rt.frame(dt);
            if (done()) return static_cast<float>(rt.time().time - start);
        }
        return -1.0f;
    }

    engine::Runtime rt;
    std::shared_ptr<engine::MemorySink> sink;
    std::unique_ptr<engine::Profile> profile;
    engine::Input input;
    engine::Scene* scene = nullptr;
};

inline float kmh(const game::CarParts& car) {
    return glm::length(car.rb->velocity()) * 3.6f;
}

} // namespace cartest
