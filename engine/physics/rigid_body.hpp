// RigidBody: a moving body whose shape is made of the colliders on its object and its descendants.
#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"

namespace engine {

class PhysicsWorld;
struct RigidBodyState;

enum class ForceMode {
    Force,          // newtons, spread over the step
    Acceleration,   // m/s², ignores mass
    Impulse,        // N·s, applied at once
    VelocityChange, // m/s, applied at once, ignores mass
};

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    // Mass in kg (above 0). Kinematic bodies are moved only by their transform.
    float mass() const { return massValue; }
    void setMass(float kg);
    // Centre of mass in the object's local space (unscaled offset from its origin).
    glm::vec3 centerOfMass() const { return comLocal; }
    void setCenterOfMass(const glm::vec3& local);
    glm::vec3 worldCenterOfMass() const;

    // Linear velocity of the centre of mass and angular velocity (rad/s), both in world space.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    // World velocity of the body's material at a world point.
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);

    bool isKinematic() const { return kinematic; }
    void setKinematic(bool value);
    bool useGravity() const { return gravity; }
    void setUseGravity(bool value);
    // Velocity loss per second, as a rate (0 = none).
    float drag() const { return linearDrag; }
    void setDrag(float value);
    float angularDrag() const { return rotationalDrag; }
    void setAngularDrag(float value);

    // A sleeping body is frozen until woken (a force, a velocity change, a hit by a moving body).
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // Pose of the object's origin as the physics sees it (the same as the transform after a step).
    glm::vec3 position() const;
    glm::quat rotation() const;

    // Hooks
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // For the physics module.
    RigidBodyState* physicsState() const { return impl.get(); }
    PhysicsWorld* physicsWorld() const { return world; }
    void detachWorld();

private:
    void applyPendingState();

    std::unique_ptr<RigidBodyState> impl;
    PhysicsWorld* world = nullptr;
    float massValue = 1.0f;
    glm::vec3 comLocal{0.0f};
    bool kinematic = false;
    bool gravity = true;
    float linearDrag = 0.0f;
    float rotationalDrag = 0.05f;
};

} // namespace engine
