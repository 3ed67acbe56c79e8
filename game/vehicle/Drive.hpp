// Drive: the one component that moves a car: throttle, steering, brakes, top-speed cut, gears, pitch and
// skids.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/template_registry.hpp"

namespace engine {
class AudioSource;
class MeshRenderer;
class ParticleSystem;
class RigidBody;
class Transform;
class WheelCollider;
struct WheelHit;
} // namespace engine

namespace engine::net {
class NetworkView;
}

namespace game {

class CalculateSpeed;
class RaceView;

class Drive : public engine::Component {
public:
    // Entries 0 and 1 steer (front axle), 2 and 3 brake (rear axle); all four are driven.
    std::array<engine::WheelCollider*, 4> WCs{};
    std::array<engine::Object*, 4> Wheels{}; // visible wheel meshes; Wheels[i] follows WCs[i]
    float torque = 200.0f;
    float maxSteerAngle = 30.0f;
    float maxBrakeTorque = 500.0f;
    engine::AudioSource* skidSound = nullptr;
    engine::AudioSource* highAccel = nullptr;
    engine::Object* SkidTrailTemplate = nullptr; // kept for the car data; nothing draws skid marks
    std::array<engine::Transform*, 4> skidTrails{};
    engine::ObjectTemplate smokeTemplate;               // cloned once per wheel at start
    std::array<engine::ParticleSystem*, 4> skidSmoke{}; // one smoke clone per wheel, made at start
    engine::Object* leftbrakeLight = nullptr;
    engine::Object* rightbrakeLight = nullptr;
    engine::RigidBody* rb = nullptr; // the car body's rigid body (first child of the root)
    float gearLength = 3.0f;
    float lowPitch = 1.0f;
    float highPitch = 6.0f;
    std::int32_t numGears = 5;
    float rpm = 0.0f;
    std::int32_t currentGear = 1;
    float currentGearPerc = 0.0f;
    float maxSpeed = 200.0f; // in speed-measure units (body speed x gearLength)
    CalculateSpeed* speed = nullptr;
    std::int32_t numSkidding = 0;

    // The name tag: a clone of playerNameTemplate made on creation, registered on the leaderboard by its
    // text.
    engine::Object* playerName = nullptr;
    engine::ObjectTemplate playerNameTemplate;
    engine::MeshRenderer* jeepMesh = nullptr; // the body's renderer, for the tag's on-screen test
    bool givereward = true;                   // this car's online finish has not been handled yet
    std::string networkName;                  // an online AI car's display name, set when it is created
    std::array<std::string, 26> aiNames = defaultAiNames(); // quick-race names of computer cars

    // Body speed times gearLength.
    float currentSpeed() const;

    void Go(float accel, float steer, float brake);
    void CalculateEngineSound();
    void CheckForSkid();
    // A wheel skids at |forward slip| >= 0.7 or |sideways slip| >= 0.5.
    static bool isSkidding(const engine::WheelHit& hit);

    // The 26 names of computer cars; one of them twice.
    static std::array<std::string, 26> defaultAiNames();

    // Creation step: the smoke clones and the brake lights, then the name tag. In start because the car
    // builder fills the fields after the component is added.
    void start() override;
    // Online only: the finish of this device's own player car, and its checkpoint counter.
    void update() override;
    // The name tag goes with the car (a car that leaves with its player's room, say).
    void onDestroy() override;

    // Remote calls on the car's network view, run on every client.
    void CheckPlayerReward(); // acts on the finishing player's own device only
    void CheckFinishStatus(); // marks the car's player as finished

private:
    void makeNameTag();
    void startOnline();
    bool drivenHereByThePlayer() const;
    engine::net::NetworkView* view = nullptr; // online cars only
    RaceView* race = nullptr;
    void setBrakeLights(bool on);
};

} // namespace game
