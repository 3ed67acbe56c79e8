// PhysicsWorld: the scene's Bullet world, its fixed step, pose sync, contact and trigger reports, ray tests.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/scene.hpp"

namespace engine {

class Collider;
class RigidBody;
class WheelCollider;
struct PhysicsWorldState;

// 50 Hz. The wheels keep stiff cars stable at this rate on their own terms: the suspension damper is capped
// at what stops the compression in one step, and tyre forces and wheel spin are solved backward-Euler, so 100
// Hz buys no stability, only cost. Cost decides it: the headless race simulator must run a four-car race 600
// times faster than real time with all game logic, and one step of four cars costs about 16 µs here (0.8 ms
// of CPU per simulated second at 50 Hz, 1.6 ms at 100 Hz: over that budget). The game sets
// time.fixedDeltaTime from this.
inline constexpr float kPhysicsStep = 1.0f / 50.0f;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Object* object = nullptr;       // the object owning the collider
    RigidBody* rigidBody = nullptr; // the body the collider belongs to; null for static colliders
};

class PhysicsWorld : public SceneSystem {
public:
    static constexpr float defaultStep = kPhysicsStep;

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    // Pulls poses that code changed, runs the wheels, steps Bullet once, writes poses back, reports events.
    // Reports go to the active and enabled components of both sides' objects: the collider's own object and,
    // when the collider sits in a child of its body, the body's object too. Contact::other is the other
    // collider's object, Contact::normal points from the other side towards the receiver, and
    // Contact::relativeVelocity is the receiver's velocity minus the other's at the point, as they met.
    // A collider switched off or destroyed while touching drops out without an exit report.
    void fixedStep(float dt) override;

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // Closest hit along the ray within maxDistance (direction need not be normalised). Colliders of `ignore`
    // (all of that body's colliders) are skipped, and so are triggers unless hitTriggers is set.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 const RigidBody* ignore = nullptr, bool hitTriggers = false);

    std::uint64_t stepCount() const;

    // Registration, called by the physics components themselves.
    void enqueue(Collider& c);
    void remove(Collider& c);
    void enqueue(RigidBody& b);
    void remove(RigidBody& b);
    void enqueue(WheelCollider& w);
    void remove(WheelCollider& w);
    // Builds whatever was added or changed since the last step (done before every step and query).
    void flushPending();

    PhysicsWorldState& state() { return *impl; }

private:
    std::unique_ptr<PhysicsWorldState> impl;
};

} // namespace engine
