// Test scaffolding: a runtime with one scene at the physics step, grounds and a stepping helper.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace physics_test {

using namespace engine;

struct PhysicsFixture : ::testing::Test {
    Runtime rt;
    void SetUp() override {
        rt.sceneList().add(0, "Test", [](Scene&) {});
        rt.loadSceneImmediately(0);
        rt.time().fixedDeltaTime = kPhysicsStep;
    }
    Scene& scene() { return *rt.activeScene(); }
    PhysicsWorld& world() { return scene().system<PhysicsWorld>(); }
    // Whole frames of one physics step each.
    void run(float seconds) {
        int frames = static_cast<int>(std::lround(seconds / kPhysicsStep));
        for (int i = 0; i < frames; ++i) rt.frame(kPhysicsStep);
    }

    // A flat static box whose top face is at y = top, tilted about X by `pitchDeg` if asked.
    Object& boxGround(float top = 0.0f, float pitchDeg = 0.0f, float size = 400.0f) {
        Object& g = scene().createObject("ground");
        g.tag = "ground";
        g.transform.setEulerAngles({pitchDeg, 0.0f, 0.0f});
        g.transform.setPosition(g.transform.rotation() * glm::vec3(0, -1, 0) + glm::vec3(0, top, 0));
        auto& box = g.addComponent<BoxCollider>();
        box.size = {size, 2.0f, size};
        return g;
    }

    // A square grid of triangles around the origin, `cells` per side, with gentle bumps of `bump` metres.
    Object& meshGround(int cells, float cellSize, float bump = 0.0f) {
        Object& g = scene().createObject("mesh ground");
        g.tag = "ground";
        auto& mesh = g.addComponent<MeshCollider>();
        const float half = cells * cellSize * 0.5f;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x) {
                float px = x * cellSize - half, pz = z * cellSize - half;
                float h = bump * std::sin(px * 0.15f) * std::cos(pz * 0.11f);
                mesh.vertices.push_back({px, h, pz});
            }
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                std::uint32_t i = z * (cells + 1) + x;
                std::uint32_t j = i + cells + 1;
                mesh.indices.insert(mesh.indices.end(), {i, j, i + 1, i + 1, j, j + 1});
            }
        return g;
    }

    Object& dynamicBox(const char* name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f), float mass = 1.0f) {
        Object& o = scene().createObject(name);
        o.transform.setPosition(pos);
        o.addComponent<RigidBody>().setMass(mass);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
};

} // namespace physics_test
