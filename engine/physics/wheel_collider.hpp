// WheelCollider: a ray-cast suspension wheel with spring-damper, wheel spin and slip-curve tyre forces.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"

namespace engine {

class Collider;
class RigidBody;
class PhysicsWorld;

// Force factor against |slip|: rising to the extremum, falling to the asymptote, flat beyond; times
// stiffness.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    float evaluate(float slip) const;
};

// spring in N/m, damper in N·s/m; targetPosition is where the loaded wheel rests along its travel
// (0 = fully extended, 1 = fully compressed).
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

struct WheelHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 forwardDir{0.0f};  // rolling direction on the ground (with steer)
    glm::vec3 sidewaysDir{0.0f}; // to the wheel's right on the ground
    float force = 0.0f;          // suspension load, N
    // (ω·r − v_long) / max(|v_long|, 1 m/s): −1 for a locked wheel, above 0.7 for clear wheelspin.
    float forwardSlip = 0.0f;
    // v_lat / max(|v_long|, 1 m/s) (the tangent of the slip angle): above 0.5 for a clear slide.
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

// Sits on a child object of the car body at the wheel's mount point; the car's up axis is that object's up.
// The wheel hangs down from the mount point by up to suspensionDistance.
class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    float mass = 20.0f;             // wheel mass, kg: its spin inertia is mass·radius²/2
    float wheelDampingRate = 0.25f; // spin loss, N·m per rad/s
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // Inputs, kept until changed.
    float motorTorque = 0.0f; // N·m, positive drives forward
    float brakeTorque = 0.0f; // N·m, acts against the spin; it can lock the wheel but never reverses it
    float steerAngle = 0.0f;  // degrees about the car's up axis, positive = right

    bool isGrounded() const { return grounded; }
    // False (and hit untouched) while the wheel is in the air.
    bool getGroundHit(WheelHit& hit) const;
    // Wheel centre along the suspension, rotation with steer and spin.
    void getWorldPose(glm::vec3& pos, glm::quat& rot) const;
    float rpm() const;
    float angularVelocity() const { return omega; } // rad/s, positive rolling forward
    RigidBody* attachedRigidBody() const { return body; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // For the physics module: one wheel's share of a step.
    struct StepInput {
        float dt;
        int groundedWheels; // wheels of the same body on the ground this step
        glm::vec3 gravity;
    };
    void castRay(PhysicsWorld& world);
    void applyForces(const StepInput& in);
    // After Bullet moved the body: the slips as the tyre is now.
    void finishStep();
    void bind(RigidBody* b) { body = b; }
    void detachWorld() {
        world = nullptr;
        body = nullptr;
    }

private:
    PhysicsWorld* world = nullptr;
    RigidBody* body = nullptr;
    WheelHit hitData;
    bool grounded = false;
    float hitDistance = 0.0f; // from the mount point to the ground along the suspension
    glm::vec3 mountPoint{0.0f};
    glm::vec3 upAxis{0.0f, 1.0f, 0.0f};
    glm::vec3 forwardAxis{0.0f, 0.0f, 1.0f};
    float omega = 0.0f;     // spin, rad/s
    float spinAngle = 0.0f; // radians, for the pose
    float groundSpeedLong = 0.0f;
    // Low-speed static hold: anchors on the ground along the wheel's forward and sideways axes.
    bool holdLong = false;
    bool holdLat = false;
    glm::vec3 anchorLong{0.0f};
    glm::vec3 anchorLat{0.0f};
    RigidBody* groundBody = nullptr;
};

} // namespace engine
