// AiController: tracker along the circuit, steering, corner braking and throttle, climbing boost, recovery.
#include "game/ai/AiController.hpp"

#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/ai/Circuit.hpp"
#include "game/ai/avoidDetector.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/vehicle/Drive.hpp"

namespace game {

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kTrackerStep = 2.0f; // units per frame, whatever the frame time
constexpr float kWaypointReached = 1.0f;
constexpr float kMovingSpeed = 1.0f; // body speed that counts as moving
constexpr float kStuckSeconds = 2.0f;
constexpr float kFallenHeight = -5.0f;
constexpr float kRespawnLift = 0.5f; // above the checkpoint's origin
constexpr float kClimbRatio = 0.3f;
constexpr float kClimbNose = 0.1f; // forward.y: nose up by about 5.7 degrees
constexpr float kClimbTorque = 3.0f;

} // namespace

void AiController::awake() {
    ds = getComponent<Drive>();
    tracker = &scene().createObject("tracker");
    finishSteer = random().range(-1.0f, 1.0f);
}

// The template is built and then put on its grid slot, so the tracker is laid on the car body when the
// driver first runs rather than where the body stood while the template was assembled. The marker is shown
// here rather than on creation: awake also runs for the switched-off driver of the player's car.
void AiController::start() {
    if (!ds) ds = getComponent<Drive>();
    if (ForAi) ForAi->setActive(true);
    if (ds && ds->rb && tracker) {
        const engine::Transform& body = ds->rb->object().transform;
        tracker->transform.setPositionAndRotation(body.position(), body.rotation());
    }
}

void AiController::progressTracker() {
    if (!circuit || circuit->waypoints.empty() || !ds || !ds->rb || !tracker) return;
    engine::Transform& t = tracker->transform;
    if (glm::distance(ds->rb->object().transform.position(), t.position()) > lookAhead) return;
    const auto count = static_cast<std::int32_t>(circuit->waypoints.size());
    if (currentTrackerWp < 0 || currentTrackerWp >= count) currentTrackerWp = 0;
    const glm::vec3 wp = circuit->waypoints[currentTrackerWp]->transform.position();
    t.lookAt(wp);
    t.setPosition(t.position() + t.forward() * kTrackerStep);
    if (glm::distance(t.position(), wp) < kWaypointReached) {
        ++currentTrackerWp;
        if (currentTrackerWp >= count) currentTrackerWp = 0;
    }
}

void AiController::takeOverHere() {
    if (!circuit)
        if (engine::Object* loop = scene().findWithTag("circuit")) circuit = loop->getComponent<Circuit>();
    if (!ds) ds = getComponent<Drive>();
    if (!ds || !ds->rb || !tracker) return;
    const engine::Transform& body = ds->rb->object().transform;
    tracker->transform.setPositionAndRotation(body.position(), body.rotation());
    if (circuit && !circuit->waypoints.empty()) currentTrackerWp = waypointAheadOf(body);
    lastTimeMoving = static_cast<float>(time().time);
}

std::int32_t AiController::waypointAheadOf(const engine::Transform& at) const {
    // The nearest waypoint that lies ahead of the nose; the nearest of all when none does.
    float best = 1e30f, bestAny = 1e30f;
    std::int32_t ahead = -1, any = 0;
    for (std::size_t i = 0; i < circuit->waypoints.size(); ++i) {
        const glm::vec3 local = at.inverseTransformPoint(circuit->waypoints[i]->transform.position());
        const float d = glm::length(local);
        if (d < bestAny) {
            bestAny = d;
            any = static_cast<std::int32_t>(i);
        }
        if (local.z > 0.0f && d < best) {
            best = d;
            ahead = static_cast<std::int32_t>(i);
        }
    }
    return ahead >= 0 ? ahead : any;
}

AiInputs AiController::inputsFor(float angle, float ratio) const {
    AiInputs in;
    in.steer = engine::mathf::clamp(angle * steeringSensitivity, -1.0f, 1.0f);
    const float corner = engine::mathf::clamp(std::fabs(angle), 0.0f, 90.0f);
    in.brake = 0.0f;
    if (corner > 5.0f && ratio > 0.1f)
        in.brake = engine::mathf::lerp(0.0f, 1.0f + ratio * brakeSensitivity, corner / 90.0f);
    in.accel = 1.0f;
    if (corner > 20.0f && ratio > 0.2f)
        in.accel = engine::mathf::lerp(0.0f, accelSensitivity, 1.0f - corner / 90.0f);
    return in;
}

void AiController::putBackAt(const engine::Object& checkpoint, engine::Object& body) {
    const glm::vec3 p = checkpoint.transform.position();
    const glm::quat r = checkpoint.transform.rotation();
    body.transform.setPositionAndRotation(p + glm::vec3(0.0f, kRespawnLift, 0.0f), r);
    tracker->transform.setPositionAndRotation(p, r);
    // The tracker heads on from the checkpoint, not for the waypoint it was after when the car got stuck:
    // from a checkpoint far behind that one it would cut across the infield into a wall, and the car
    // would be put back there again and again.
    if (circuit && !circuit->waypoints.empty()) currentTrackerWp = waypointAheadOf(body.transform);
}

void AiController::update() {
    if (!circuit)
        if (engine::Object* loop = scene().findWithTag("circuit")) circuit = loop->getComponent<Circuit>();
    const float now = static_cast<float>(time().time);
    if (!raceMonitor::racing) {
        lastTimeMoving = now;
        return;
    }
    if (!ds || !ds->rb) return;
    engine::Object& body = ds->rb->object();
    if (!cpm) {
        cpm = body.getComponent<checkpointManager>();
        avoid = body.getComponent<avoidDetector>();
    }
    if (cpm && cpm->lap == raceMonitor::totallaps + 1) {
        if (ds->highAccel) ds->highAccel->stop();
        ds->Go(1.0f, finishSteer, 0.0f);
        return;
    }
    progressTracker();
    if (glm::length(ds->rb->velocity()) > kMovingSpeed) lastTimeMoving = now;
    if (cpm && cpm->lastCp &&
        (now > lastTimeMoving + kStuckSeconds || body.transform.position().y < kFallenHeight))
        putBackAt(*cpm->lastCp, body);

    // The steer-away direction is the tracker's side axis taken into the car's own frame: used as a world
    // vector it would steer the wrong way wherever the track heads away from +Z, and two touching cars
    // would circle round each other.
    glm::vec3 v;
    if (avoid && now < avoid->avoidTime)
        v = body.transform.inverseTransformDirection(tracker->transform.right() * avoid->avoidPath);
    else
        v = body.transform.inverseTransformPoint(tracker->transform.position());
    const float angle = std::atan2(v.x, v.z) * kRadToDeg;
    const float ratio = ds->currentSpeed() / ds->maxSpeed;
    AiInputs in = inputsFor(angle, ratio);

    const float normalTorque = ds->torque;
    if (ratio < kClimbRatio && body.transform.forward().y > kClimbNose) {
        ds->torque = normalTorque * kClimbTorque;
        in.accel = 1.0f;
        in.brake = 0.0f;
    }
    ds->Go(in.accel, in.steer, in.brake);
    ds->CalculateEngineSound();
    ds->torque = normalTorque;
}

} // namespace game
