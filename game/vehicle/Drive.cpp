// Drive: throttle, steering, brakes and the top-speed cut through the wheels; gears, engine pitch and skids.
#include "game/vehicle/Drive.hpp"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/text.hpp"
#include "game/shared/ai_names.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/player_name.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/vehicle/car_driver.hpp"
#include "game/vehicle/car_name_tag.hpp"
#include "game/vehicle/online_car.hpp"
#include "game/vehicle/race_names.hpp"
#include "game/vehicle/scene_pause.hpp"

namespace game {

namespace mathf = engine::mathf;

namespace {
constexpr float kForwardSkidSlip = 0.7f;
constexpr float kSidewaysSkidSlip = 0.5f;
} // namespace

float Drive::currentSpeed() const {
    return rb ? glm::length(rb->velocity()) * gearLength : 0.0f;
}

void Drive::start() {
    for (int i = 0; i < 4; ++i) {
        if (!smokeTemplate) break;
        engine::Object* clone = smokeTemplate.instantiate(scene());
        if (!clone) break;
        skidSmoke[i] = clone->getComponent<engine::ParticleSystem>();
        if (skidSmoke[i]) skidSmoke[i]->stop();
    }
    setBrakeLights(false);
    makeNameTag();
    startOnline();
}

std::array<std::string, 26> Drive::defaultAiNames() {
    std::array<std::string, 26> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kAiDisplayNames[i];
    return names;
}

// The tag carries the name without showing it: the results rows and the finish read the registered names.
void Drive::makeNameTag() {
    if (!playerNameTemplate) return;
    // Another client's car gets its tag from NetworkedPlayer, named after its owner or its creation data.
    if (isRemoteCopy(object())) return;
    playerName = playerNameTemplate.instantiate(scene());
    if (!playerName) return;
    auto* text = playerName->getComponent<engine::Text>();
    if (text) text->setEnabled(false);
    if (engine::Object* place = playerName->child(0))
        if (auto* placeText = place->getComponent<engine::Text>()) placeText->setEnabled(false);
    auto* tag = playerName->getComponent<CarNameTag>();
    if (tag && rb) tag->target = &rb->object();

    const engine::Profile* profile = runtime().service<engine::Profile>();
    const GameMode mode = gameMode(profile);
    const bool aiDrives = drivenBy(object(), DriverKind::Computer);
    const bool playerDrives = drivenBy(object(), DriverKind::Player);
    if (isOnline(mode)) {
        if (aiDrives && text) text->text = networkName;
        if (playerDrives && text) text->text = roomNickname(runtime());
        if (tag) tag->carRend = jeepMesh;
    } else if (mode == GameMode::QuickRace) {
        // Names are drawn without repeats and never the player's: the finish pays by the name on the rows.
        if (aiDrives && text)
            text->text = scene().system<RaceNames>().draw(aiNames, displayName(profile), random());
        if (playerDrives && text) text->text = displayName(profile); // "Player" until a name is stored
        if (tag) tag->carRend = jeepMesh;
    }
}

void Drive::setBrakeLights(bool on) {
    if (leftbrakeLight) leftbrakeLight->setActive(on);
    if (rightbrakeLight) rightbrakeLight->setActive(on);
}

void Drive::Go(float accel, float steer, float brake) {
    accel = mathf::clamp(accel, -1.0f, 1.0f);
    steer = mathf::clamp(steer, -1.0f, 1.0f);
    // The brake is deliberately not clamped: brake zones ask for many times the normal brake torque.
    const float brakeTorque = maxBrakeTorque * brake;
    setBrakeLights(brakeTorque != 0.0f);

    // At or above the top speed the motor is cut whichever way it pushes, so reverse cannot exceed it either.
    const float thrust = currentSpeed() < maxSpeed ? accel * torque : 0.0f;

    for (int i = 0; i < 4; ++i) {
        engine::WheelCollider* wc = WCs[i];
        if (!wc) continue;
        wc->motorTorque = thrust;
        if (i < 2)
            wc->steerAngle = steer * maxSteerAngle;
        else
            wc->brakeTorque = brakeTorque;
        if (engine::Object* mesh = Wheels[i]) {
            glm::vec3 pos;
            glm::quat rot;
            wc->getWorldPose(pos, rot);
            mesh->transform.setPositionAndRotation(pos, rot);
        }
    }
}

void Drive::CalculateEngineSound() {
    const float g = 1.0f / static_cast<float>(numGears);
    const float ratio = std::fabs(currentSpeed() / maxSpeed);
    const float target = mathf::inverseLerp(g * currentGear, g * (currentGear + 1), ratio);
    currentGearPerc = mathf::lerp(currentGearPerc, target, time().deltaTime * 5.0f);
    rpm = mathf::lerp(static_cast<float>(currentGear) / static_cast<float>(numGears), 1.0f, currentGearPerc);

    const int down = (currentGear > 0 && ratio < g * currentGear) ? 1 : 0;
    const int up = (ratio > g * (currentGear + 1) && currentGear - down < numGears - 1) ? 1 : 0;
    if (down || up) currentGear = currentGear - down + up;

    if (highAccel) highAccel->setPitch(std::fmin(highPitch, mathf::lerp(lowPitch, highPitch, rpm)) * 0.25f);
}

bool Drive::isSkidding(const engine::WheelHit& hit) {
    return std::fabs(hit.forwardSlip) >= kForwardSkidSlip || std::fabs(hit.sidewaysSlip) >= kSidewaysSkidSlip;
}

void Drive::CheckForSkid() {
    numSkidding = 0;
    int menuShown = -1; // searched for once per call, and only when a wheel skids
    for (int i = 0; i < 4; ++i) {
        engine::WheelCollider* wc = WCs[i];
        if (!wc) continue;
        engine::WheelHit hit;
        if (!wc->getGroundHit(hit)) continue;
        if (!isSkidding(hit)) continue;
        ++numSkidding;
        // Asked every frame for every skidding wheel. The engine's play() starts a clip from the beginning,
        // so a squeal already running is left alone: restarting it each frame would turn it into a buzz.
        if (menuShown < 0) menuShown = ScenePause::menuShown(scene()) ? 1 : 0;
        if (skidSound && !menuShown && !skidSound->isPlaying()) skidSound->play();
        if (engine::ParticleSystem* smoke = skidSmoke[i]) {
            glm::vec3 centre;
            glm::quat rot;
            wc->getWorldPose(centre, rot);
            smoke->transform().setPosition(centre - wc->transform().up() * wc->radius);
            smoke->emit(1);
        }
    }
    if (numSkidding == 0 && skidSound && skidSound->isPlaying()) skidSound->stop();
}

} // namespace game
