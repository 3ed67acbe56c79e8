// WheelCollider: suspension ray, spring-damper load, wheel spin, combined-slip tyre forces and a static hold.
#include "engine/physics/wheel_collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_state.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/ray_query.hpp"
#include "engine/physics/rigid_body.hpp"

namespace engine {

namespace {

// Below this ground speed the slips are measured against it instead, so they stay finite at rest.
constexpr float kSlipFloor = 1.0f;
// The static hold catches a wheel slower than kHoldEngage and lets go above kHoldRelease or when the
// contact has wandered kHoldReach from its anchor (a teleport, or slow rolling that re-anchors).
constexpr float kHoldEngage = 0.1f;
constexpr float kHoldRelease = 0.5f;
constexpr float kHoldReach = 0.2f;
constexpr float kTwoPi = 6.28318530718f;

btRigidBody* bulletBody(RigidBody* b) {
    if (!b) return nullptr;
    RigidBodyState* st = b->physicsState();
    return st->inWorld ? st->body.get() : nullptr;
}

// One backward-Euler step of a tyre axis: the slip speed u at the end of the step obeys u = u0 - k·F(u).
// Below the combined peak the curve is a straight line and the root is direct; past it the wheel is
// spinning or sliding and the root beyond the peak is found by bisection. `slope` is the force per unit
// slip speed on the straight part, `other` the other axis' normalised slip, which moves the combined peak.
template <class Force>
float implicitTyreStep(float u0, float k, float slope, float peakSpeed, float other, float& uEnd,
                       Force force) {
    const float a = std::abs(u0);
    uEnd = u0;
    if (a < 1e-6f) return 0.0f;
    const float sign = u0 < 0.0f ? -1.0f : 1.0f;
    const float peak = std::abs(other) < 1.0f ? std::sqrt(1.0f - other * other) * peakSpeed : 0.0f;
    const float linear = a / (1.0f + k * slope);
    if (linear <= peak) {
        uEnd = sign * linear;
        return sign * slope * linear;
    }
    // Illinois false position: a handful of steps where bisection needs a dozen.
    float lo = std::min(peak, a), hi = a;
    float glo = lo + k * force(lo) - a, ghi = hi + k * force(hi) - a;
    float u = hi;
    if (glo >= 0.0f) {
        u = lo;
    } else {
        int side = 0;
        const float tolerance = 1e-4f * a;
        for (int i = 0; i < 12; ++i) {
            u = (lo * ghi - hi * glo) / (ghi - glo);
            const float g = u + k * force(u) - a;
            if (std::abs(g) < tolerance) break;
            if (g < 0.0f) {
                lo = u, glo = g;
                if (side == -1) ghi *= 0.5f;
                side = -1;
            } else {
                hi = u, ghi = g;
                if (side == 1) glo *= 0.5f;
                side = 1;
            }
        }
    }
    uEnd = sign * u;
    return sign * force(u);
}

} // namespace

WheelCollider::WheelCollider() = default;
WheelCollider::~WheelCollider() = default;

void WheelCollider::awake() {
    world = &scene().system<PhysicsWorld>();
}
void WheelCollider::onEnable() {
    if (world) world->enqueue(*this);
}
void WheelCollider::onDisable() {
    if (world) world->remove(*this);
    grounded = false;
}
void WheelCollider::onDestroy() {
    if (world) world->remove(*this);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded) return false;
    hit = hitData;
    // The contact rides with the car between steps: the same spot under the mount point.
    hit.point = transform().position() - transform().up() * hitDistance;
    return true;
}

void WheelCollider::getWorldPose(glm::vec3& pos, glm::quat& rot) const {
    const Transform& t = transform();
    const float travel = std::max(0.0f, suspensionDistance);
    const float drop = grounded ? std::clamp(hitDistance - radius, 0.0f, travel) : travel;
    pos = t.position() - t.up() * drop;
    rot = t.rotation() * glm::angleAxis(steerAngle * mathf::Deg2Rad, glm::vec3(0, 1, 0)) *
          glm::angleAxis(spinAngle, glm::vec3(1, 0, 0));
}

float WheelCollider::rpm() const {
    return omega * 60.0f / kTwoPi;
}

void WheelCollider::castRay(PhysicsWorld& w) {
    const Transform& t = transform();
    const glm::quat rot = t.rotation();
    mountPoint = t.position();
    upAxis = rot * glm::vec3(0, 1, 0);
    forwardAxis = rot * glm::vec3(0, 0, 1);
    const float length = std::max(0.0f, suspensionDistance) + std::max(radius, 0.01f);
    RayQueryResult r;
    const btVector3 from = toBt(mountPoint);
    if (engine::castRay(w.state(), from, from - toBt(upAxis) * length, body, false, r)) {
        grounded = true;
        hitDistance = r.fraction * length;
        hitData.point = toGlm(r.point);
        glm::vec3 n = toGlm(r.normal);
        hitData.normal = glm::dot(n, upAxis) < 0.0f ? -n : n;
        hitData.collider = r.collider;
        groundBody = r.body;
    } else {
        grounded = false;
        groundBody = nullptr;
        hitData.collider = nullptr;
    }
}

void WheelCollider::applyForces(const StepInput& in) {
    btRigidBody* rb = bulletBody(body);
    if (!rb) return;
    const float dt = in.dt;
    const float r = std::max(radius, 0.01f);
    const float inertia = std::max(0.5f * mass * r * r, 0.01f);
    const float brake = std::max(0.0f, brakeTorque); // a brake only ever holds back
    const float brakeStep = brake * dt / inertia;
    const float spinLoss = 1.0f / (1.0f + dt * std::max(0.0f, wheelDampingRate) / inertia);
    auto braked = [&](float w) { return std::abs(w) <= brakeStep ? 0.0f : w - std::copysign(brakeStep, w); };

    bool asleep = rb->getActivationState() == ISLAND_SLEEPING;
    if (asleep && motorTorque != 0.0f) {
        body->wakeUp();
        asleep = false;
    }
    if (!grounded || asleep) {
        omega = braked(omega + dt * motorTorque / inertia) * spinLoss;
        spinAngle = std::fmod(spinAngle + omega * dt, kTwoPi);
        holdLong = holdLat = false;
        hitData.force = hitData.forwardSlip = hitData.sidewaysSlip = 0.0f;
        return;
    }

    const int sharing = std::max(1, in.groundedWheels);
    const btVector3 com = rb->getCenterOfMassPosition();
    const glm::vec3 n = hitData.normal;
    const glm::vec3 p = hitData.point;
    const bool staticGround = groundBody == nullptr;
    glm::vec3 groundAtMount(0.0f), groundAtContact(0.0f);
    if (groundBody) {
        groundAtMount = groundBody->pointVelocity(mountPoint);
        groundAtContact = groundBody->pointVelocity(p);
    }

    // Suspension: the preload carries this wheel's share of the car at the target position, the spring acts
    // about it, and the damper is capped at what stops the compression in one step (stable at 50 Hz).
    const float travel = std::max(0.0f, suspensionDistance);
    const float x = travel + r - hitDistance;
    const glm::vec3 vMount = toGlm(rb->getVelocityInLocalPoint(toBt(mountPoint) - com)) - groundAtMount;
    // Compression rate from the mount's motion towards the ground surface, not along the car's own up axis:
    // at speed a slight pitch would otherwise read the forward motion as compression and make the car hop.
    const float xdot = -glm::dot(vMount, n) / std::max(glm::dot(upAxis, n), 0.2f);
    const float wheelsOnBody =
        static_cast<float>(std::max<std::size_t>(1, body->physicsState()->wheels.size()));
    const float preload = body->mass() / wheelsOnBody * std::max(0.0f, glm::dot(-in.gravity, upAxis));
    const float springForce =
        preload + suspensionSpring.spring * (x - suspensionSpring.targetPosition * travel);
    const float mUp = 1.0f / (rb->computeImpulseDenominator(toBt(mountPoint), toBt(upAxis)) * sharing);
    const float damperCap = mUp * std::abs(xdot) / dt;
    const float damperForce = std::clamp(suspensionSpring.damper * xdot, -damperCap, damperCap);
    const float fz = std::max(0.0f, springForce + damperForce);
    rb->applyForce(toBt(n * fz), toBt(mountPoint) - com);

    // Tyre frame on the ground.
    const glm::vec3 steered = glm::angleAxis(steerAngle * mathf::Deg2Rad, upAxis) * forwardAxis;
    glm::vec3 fwd = steered - n * glm::dot(steered, n);
    const float fwdLen = glm::length(fwd);
    fwd = fwdLen > 1e-6f ? fwd / fwdLen : forwardAxis;
    const glm::vec3 side = glm::cross(n, fwd);
    const glm::vec3 vContact = toGlm(rb->getVelocityInLocalPoint(toBt(p) - com)) - groundAtContact;
    const float vLong = glm::dot(vContact, fwd);
    const float vLat = glm::dot(vContact, side);
    const float scale = std::max(std::abs(vLong), kSlipFloor);
    // This wheel's share of the car's mass as seen along each axis at the contact.
    const float mLong = 1.0f / (rb->computeImpulseDenominator(toBt(p), toBt(fwd)) * sharing);
    const float mLat = 1.0f / (rb->computeImpulseDenominator(toBt(p), toBt(side)) * sharing);

    // Wheel spin after motor, brake and bearing loss, before the tyre pushes back.
    const float omegaFree = braked(omega + dt * motorTorque / inertia) * spinLoss;
    const float slipSpeed = omegaFree * r - vLong;
    const bool locked = brake > 0.0f && omegaFree == 0.0f;

    // Combined slip: each slip against its own extremum, so the total force stays inside one friction circle
    // and a locked or spinning wheel has little side grip left. Each axis is stepped backward-Euler: the
    // force is the one the slip at the end of the step calls for, so stiff tyres neither overshoot nor
    // chatter at 50 Hz, and a wheel only spins up when the torque really exceeds the grip.
    const float peakLong = std::max(forwardFriction.extremumSlip, 1e-3f);
    const float peakLat = std::max(sidewaysFriction.extremumSlip, 1e-3f);
    const float latNow = vLat / scale / peakLat;
    const float kLong = dt * (1.0f / mLong + (locked ? 0.0f : r * r / inertia));
    float uLong = 0.0f;
    const float slopeLong =
        fz * forwardFriction.extremumValue * forwardFriction.stiffness / (peakLong * scale);
    float fx = implicitTyreStep(slipSpeed, kLong, slopeLong, peakLong * scale, latNow, uLong, [&](float u) {
        const float nx = u / scale / peakLong;
        const float rho = std::sqrt(nx * nx + latNow * latNow);
        return rho > 1e-6f ? fz * forwardFriction.evaluate(rho * peakLong) * nx / rho : 0.0f;
    });
    const float longAfter = uLong / scale / peakLong;
    float uLat = 0.0f;
    const float slopeLat =
        fz * sidewaysFriction.extremumValue * sidewaysFriction.stiffness / (peakLat * scale);
    float fy = -implicitTyreStep(vLat, dt / mLat, slopeLat, peakLat * scale, longAfter, uLat, [&](float u) {
        const float ny = u / scale / peakLat;
        const float rho = std::sqrt(ny * ny + longAfter * longAfter);
        return rho > 1e-6f ? fz * sidewaysFriction.evaluate(rho * peakLat) * ny / rho : 0.0f;
    });

    // Static hold: at a near stop the tyre is anchored to the ground (spring plus one-step damper) so a
    // parked car does not creep down a slope. Along the wheel only while the brake holds it.
    const bool canHoldLong = staticGround && brake > std::abs(motorTorque) && omegaFree == 0.0f;
    if (holdLong &&
        (!canHoldLong || std::abs(vLong) > kHoldRelease || glm::length(p - anchorLong) > kHoldReach))
        holdLong = false;
    if (!holdLong && canHoldLong && std::abs(vLong) < kHoldEngage) {
        holdLong = true;
        anchorLong = p;
    }
    if (holdLong) {
        const float f = -(0.5f * mLong / (dt * dt)) * glm::dot(p - anchorLong, fwd) - (mLong / dt) * vLong;
        const float limit =
            std::min(fz * forwardFriction.extremumValue * forwardFriction.stiffness, brake / r);
        if (std::abs(f) > limit)
            holdLong = false;
        else
            fx = f;
    }
    const bool canHoldLat = staticGround && std::abs(vLong) < kHoldRelease;
    if (holdLat && (!canHoldLat || std::abs(vLat) > kHoldRelease || glm::length(p - anchorLat) > kHoldReach))
        holdLat = false;
    if (!holdLat && canHoldLat && std::abs(vLat) < kHoldEngage && std::abs(vLong) < kHoldEngage) {
        holdLat = true;
        anchorLat = p;
    }
    if (holdLat) {
        const float f = -(0.5f * mLat / (dt * dt)) * glm::dot(p - anchorLat, side) - (mLat / dt) * vLat;
        if (std::abs(f) > fz * sidewaysFriction.extremumValue * sidewaysFriction.stiffness)
            holdLat = false;
        else
            fy = f;
    }

    const glm::vec3 tyre = fwd * fx + side * fy;
    rb->applyForce(toBt(tyre), toBt(p) - com);
    if (groundBody && !groundBody->isKinematic()) groundBody->addForceAtPosition(-(tyre + n * fz), p);

    omega = holdLong ? 0.0f : braked(omega + dt * (motorTorque - r * fx) / inertia) * spinLoss;
    spinAngle = std::fmod(spinAngle + omega * dt, kTwoPi);

    hitData.force = fz;
    hitData.forwardDir = fwd;
    hitData.sidewaysDir = side;
}

void WheelCollider::finishStep() {
    btRigidBody* rb = bulletBody(body);
    if (!grounded || !rb) {
        hitData.forwardSlip = hitData.sidewaysSlip = 0.0f;
        return;
    }
    const glm::vec3 p = hitData.point;
    glm::vec3 v = toGlm(rb->getVelocityInLocalPoint(toBt(p) - rb->getCenterOfMassPosition()));
    if (groundBody) v -= groundBody->pointVelocity(p);
    const float vLong = glm::dot(v, hitData.forwardDir);
    const float vLat = glm::dot(v, hitData.sidewaysDir);
    const float scale = std::max(std::abs(vLong), kSlipFloor);
    hitData.forwardSlip = (omega * std::max(radius, 0.01f) - vLong) / scale;
    hitData.sidewaysSlip = vLat / scale;
}

} // namespace engine
