// Test scaffolding for the computer drivers: a runtime at the physics step and a bare car without ground.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/runtime.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/store/profile.hpp"
#include "game/ai/AiController.hpp"
#include "game/ai/Circuit.hpp"
#include "game/ai/avoidDetector.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/vehicle/Drive.hpp"

namespace ai_test {

using engine::Object;

// A car as the template lays it out (root with Drive and AiController, body with rigid body, collider,
// checkpointManager and avoidDetector), floating without gravity so that it stands still, with four
// wheels in the air whose inputs show what the AI handed to Drive.Go.
struct BareCar {
    Object* root = nullptr;
    Object* body = nullptr;
    game::Drive* drive = nullptr;
    game::AiController* ai = nullptr;
    game::checkpointManager* cpm = nullptr;
    game::avoidDetector* avoid = nullptr;
    engine::WheelCollider* wheels[4] = {};
};

struct AiFixture : ::testing::Test {
    static constexpr float kStep = engine::kPhysicsStep;
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();

    void SetUp() override {
        rt.provide<engine::Profile>(profile.get());
        profile->setInt("Multiplayer", 11);
        rt.time().fixedDeltaTime = kStep;
        rt.sceneList().add(0, "Test", [](engine::Scene&) {});
        rt.loadSceneImmediately(0);
        game::raceMonitor::racing = false;
    }
    void TearDown() override { game::raceMonitor::racing = false; }

    engine::Scene& scene() { return *rt.activeScene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kStep);
    }

    BareCar makeCar(glm::vec3 at = glm::vec3(0.0f)) {
        BareCar car;
        car.root = &scene().createObject("car");
        car.root->transform.setLocalPosition(at);
        car.body = &scene().createObject("body", car.root);
        car.body->tag = "car";
        auto& rb = car.body->addComponent<engine::RigidBody>();
        rb.setMass(1200.0f);
        rb.setUseGravity(false);
        car.body->addComponent<engine::BoxCollider>().size = glm::vec3(2.0f, 1.0f, 4.0f);
        car.cpm = &car.body->addComponent<game::checkpointManager>();
        car.avoid = &car.body->addComponent<game::avoidDetector>();
        const glm::vec3 mounts[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            Object& w = scene().createObject("wheel" + std::to_string(i), car.body);
            w.transform.setLocalPosition(mounts[i]);
            car.wheels[i] = &w.addComponent<engine::WheelCollider>();
        }
        car.drive = &car.root->addComponent<game::Drive>();
        for (int i = 0; i < 4; ++i) car.drive->WCs[i] = car.wheels[i];
        car.drive->rb = &rb;
        car.ai = &car.root->addComponent<game::AiController>();
        return car;
    }

    // A circuit object tagged "circuit" with waypoints at these positions.
    game::Circuit& makeCircuit(std::initializer_list<glm::vec3> points) {
        Object& o = scene().createObject("circuit");
        o.tag = "circuit";
        auto& c = o.addComponent<game::Circuit>();
        int i = 0;
        for (const glm::vec3& p : points) {
            Object& wp = scene().createObject("wp" + std::to_string(i++), &o);
            wp.transform.setLocalPosition(p);
            c.waypoints.push_back(&wp);
        }
        return c;
    }
};

} // namespace ai_test
