// AiController: the computer driver that chases a look-ahead tracker along the track's waypoint loop.
#pragma once

#include <cstdint>

#include "game/vehicle/car_driver.hpp"

namespace game {

class Circuit;
class Drive;
class checkpointManager;
class avoidDetector;

// One frame's inputs for Drive.Go.
struct AiInputs {
    float accel = 1.0f;
    float steer = 0.0f;
    float brake = 0.0f;
};

class AiController : public CarDriver {
public:
    DriverKind driverKind() const override { return DriverKind::Computer; }

    engine::Object* ForAi = nullptr; // marker only AI cars show
    Circuit* circuit = nullptr;      // found by the "circuit" tag when unset
    Drive* ds = nullptr;             // taken on creation
    float steeringSensitivity = 0.01f;
    float accelSensitivity = 0.3f;
    float brakeSensitivity = 1.1f;
    engine::Object* tracker = nullptr; // created on creation, lives until the scene ends
    std::int32_t currentTrackerWp = 0;
    float lookAhead = 15.0f;
    checkpointManager* cpm = nullptr; // fetched at first use
    float finishSteer = 0.0f;         // random in [-1, 1] on creation
    float lastTimeMoving = 0.0f;

    void awake() override;
    void start() override;
    void update() override;
    void progressTracker();

    // The tracker goes to the car body and heads for the nearest waypoint in front of it, not back to the
    // start of the loop.
    void takeOverHere() override;

    // Steer towards a target `angle` degrees right of the nose, braking and lifting in bends in
    // proportion to `ratio` (speed over top speed).
    AiInputs inputsFor(float angle, float ratio) const;

private:
    void putBackAt(const engine::Object& checkpoint, engine::Object& body);
    // Needs a circuit with waypoints.
    std::int32_t waypointAheadOf(const engine::Transform& at) const;
    avoidDetector* avoid = nullptr; // the car body's, fetched with cpm
};

} // namespace game
