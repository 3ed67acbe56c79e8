// A four-wheel test car: a 1200 kg box body with four WheelColliders, front pair steering, rear pair braking.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/scene.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel_collider.hpp"

namespace physics_test {

struct WheelRig {
    engine::Object* body = nullptr;
    engine::RigidBody* rb = nullptr;
    engine::WheelCollider* wheels[4] = {}; // front left, front right, rear left, rear right

    // All four driven, the front pair steered, the rear pair braked: the game's car layout.
    void drive(float motor, float steerDeg, float rearBrake) {
        for (int i = 0; i < 4; ++i) wheels[i]->motorTorque = motor;
        wheels[0]->steerAngle = wheels[1]->steerAngle = steerDeg;
        wheels[2]->brakeTorque = wheels[3]->brakeTorque = rearBrake;
    }
    glm::vec3 position() const { return body->transform.position(); }
    float forwardSpeed() const { return glm::dot(rb->velocity(), body->transform.forward()); }
};

// The body's origin sits at `pos`; its box spans 0.6 m up from 0.1 m below the mount points.
inline WheelRig makeWheelRig(engine::Scene& scene, glm::vec3 pos, float yawDeg = 0.0f,
                             const char* name = "car") {
    WheelRig rig;
    engine::Object& body = scene.createObject(name);
    body.tag = "car";
    body.transform.setPosition(pos);
    body.transform.setEulerAngles({0.0f, yawDeg, 0.0f});
    rig.body = &body;
    rig.rb = &body.addComponent<engine::RigidBody>();
    rig.rb->setMass(1200.0f);
    rig.rb->setCenterOfMass({0.0f, 0.05f, 0.0f});
    auto& box = body.addComponent<engine::BoxCollider>();
    box.size = {1.7f, 0.6f, 4.2f};
    box.center = {0.0f, 0.2f, 0.0f};
    const glm::vec3 mounts[4] = {
        {-0.8f, 0.0f, 1.35f}, {0.8f, 0.0f, 1.35f}, {-0.8f, 0.0f, -1.35f}, {0.8f, 0.0f, -1.35f}};
    const char* names[4] = {"wheel FL", "wheel FR", "wheel RL", "wheel RR"};
    for (int i = 0; i < 4; ++i) {
        engine::Object& w = scene.createObject(names[i], &body);
        w.transform.setLocalPosition(mounts[i]);
        auto& wc = w.addComponent<engine::WheelCollider>();
        wc.radius = 0.34f;
        wc.suspensionDistance = 0.25f;
        wc.suspensionSpring = {35000.0f, 4500.0f, 0.5f};
        wc.mass = 20.0f;
        rig.wheels[i] = &wc;
    }
    return rig;
}

} // namespace physics_test
