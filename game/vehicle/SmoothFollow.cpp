// SmoothFollow: the race camera trailing a car in yaw and height, or riding its bonnet in first person.
#include "game/vehicle/SmoothFollow.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/mathf.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/store/profile.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

engine::Transform* SmoothFollow::playerCar = nullptr;

// Rides on each followed car so the camera learns when that car is destroyed and never touches a freed
// transform (an online player who leaves takes his car with him).
class SmoothFollowTargetWatch : public engine::Component {
public:
    explicit SmoothFollowTargetWatch(SmoothFollow& follow) : follow(&follow) {}
    void onDestroy() override {
        if (follow) follow->forget(&transform());
    }
    SmoothFollow* follow;
};

// Rides on the player's car body and takes the shared camera target with it when the body goes.
class SmoothFollowPlayerCarWatch : public engine::Component {
public:
    void onDestroy() override {
        if (SmoothFollow::playerCar == &transform()) SmoothFollow::playerCar = nullptr;
    }
};

void SmoothFollow::setPlayerCar(engine::Object* body) {
    playerCar = body ? &body->transform : nullptr;
    if (body && !body->getComponent<SmoothFollowPlayerCarWatch>())
        body->addComponent<SmoothFollowPlayerCarWatch>();
}

SmoothFollow::~SmoothFollow() = default;

void SmoothFollow::start() {
    if (auto* profile = runtime().service<engine::Profile>(); profile && profile->hasKey(keys::FP))
        FP = profile->getInt(keys::FP);
}

void SmoothFollow::buildTarget() {
    built = true;
    std::vector<engine::Object*> cars;
    scene().findAllWithTag("car", cars);
    target.clear();
    watches.clear();
    target.reserve(cars.size());
    watches.reserve(cars.size());
    for (engine::Object* car : cars) {
        target.push_back(&car->transform);
        watches.push_back(&car->addComponent<SmoothFollowTargetWatch>(*this));
    }
    auto found = std::find(target.begin(), target.end(), playerCar);
    if (playerCar && found != target.end()) index = static_cast<std::int32_t>(found - target.begin());
}

void SmoothFollow::forget(engine::Transform* car) {
    for (std::size_t i = 0; i < target.size(); ++i)
        if (target[i] == car) {
            target[i] = nullptr;
            watches[i] = nullptr;
        }
}

void SmoothFollow::onDestroy() {
    // During a scene unload the cars' watches may still run their own destroy hooks after this one.
    for (SmoothFollowTargetWatch* w : watches)
        if (w) w->follow = nullptr;
    watches.clear();
}

void SmoothFollow::lateUpdate() {
    if (!built) {
        buildTarget();
        return; // the camera holds still in the frame that picks its cars
    }
    if (index < 0 || index >= static_cast<std::int32_t>(target.size())) return;
    const engine::Transform* car = target[static_cast<std::size_t>(index)];
    if (!car) return;
    if (FP == 1)
        placeFirstPerson(*car);
    else
        placeChase(*car, time().deltaTime);
}

void SmoothFollow::placeFirstPerson(const engine::Transform& car) {
    const glm::vec3 pos = car.position();
    const glm::vec3 forward = car.forward();
    transform().setPosition(pos + forward * 1.3f + car.up() * 1.5f);
    transform().lookAt(pos + forward * 6.0f);
}

void SmoothFollow::placeChase(const engine::Transform& car, float dt) {
    const glm::vec3 carPos = car.position();
    const float wantedYaw = car.eulerAngles().y;
    // The offset was once added after every frame's smoothing, so the camera climbed until the smoothing
    // pulled back as much as the offset added: heightOffset / (heightDamping * frame time) above the aim,
    // which put it higher the faster the display. It now aims straight at the height 60 frames a second
    // gave, the picture the game is tuned for, on every display; a paused frame (no time) moves nothing.
    const float settled = heightDamping > 0.0f ? heightOffset / (heightDamping * kTunedFrame) : heightOffset;
    const float wantedHeight = carPos.y + height + settled;

    const float yaw = engine::mathf::lerpAngle(transform().eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float h = engine::mathf::lerp(transform().position().y, wantedHeight,
                                        1.0f - std::exp(-heightDamping * std::max(dt, 0.0f)));

    const glm::quat yawRotation = glm::angleAxis(yaw * engine::mathf::Deg2Rad, glm::vec3(0, 1, 0));
    const glm::vec3 along = yawRotation * glm::vec3(0, 0, 1);
    glm::vec3 pos = carPos - along * distance;
    pos.y = h;
    transform().setPosition(pos);
    // From up there the car alone would fill the view: the camera looks further down the road the faster
    // the car goes, so a fast car sees the next corner coming.
    transform().lookAt(carPos + along * aheadOf(carPos, dt));
}

float SmoothFollow::aheadOf(const glm::vec3& carPos, float dt) {
    if (dt > 0.0f) {
        if (followed == index) {
            const glm::vec3 moved = carPos - lastCarPos;
            const float speed = glm::length(glm::vec2(moved.x, moved.z)) / dt;
            // A respawn or a change of car is a jump, not a speed.
            if (speed < kFastestCar)
                carSpeed += (speed - carSpeed) * (1.0f - std::exp(-dt / kSpeedSmoothing));
        } else {
            carSpeed = 0.0f;
        }
        followed = index;
        lastCarPos = carPos;
    }
    return std::min(carSpeed * lookAheadTime, lookAheadMax);
}

void SmoothFollow::changeCamera() {
    FP = -FP;
    if (auto* profile = runtime().service<engine::Profile>()) profile->setInt(keys::FP, FP);
}

void SmoothFollow::sufflePlayers() {
    index += 1;
    if (index > static_cast<std::int32_t>(target.size()) - 1) index = 0;
}

} // namespace game
