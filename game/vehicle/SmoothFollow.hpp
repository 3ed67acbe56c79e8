// SmoothFollow: the race camera trailing a car in yaw and height, or riding its bonnet in first person.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {
class Transform;
}

namespace game {

class SmoothFollowTargetWatch;

class SmoothFollow : public engine::Component {
public:
    SmoothFollow() = default;
    ~SmoothFollow() override;

    // The cars the camera can follow: car bodies tagged "car", collected on the first late update. An entry
    // turns null when its car is destroyed.
    std::vector<engine::Transform*> target;
    // The player's car body, set by whoever places the player's car; shared by every camera. Set through
    // setPlayerCar, it goes back to null when that car is destroyed (its scene's unload included), so the
    // next scene never compares its cars with a freed one.
    static engine::Transform* playerCar;
    static void setPlayerCar(engine::Object* body);
    float distance = 8.0f;
    float height = 1.5f;
    float heightOffset = 1.0f;
    float heightDamping = 4.0f;
    float rotationDamping = 2.0f;
    std::int32_t index = 0;
    std::int32_t FP = -1;       // 1 = first-person view, anything else = chase view
    float lookAheadTime = 0.3f; // seconds: the chase view aims at where the car will be this much later
    float lookAheadMax = 15.0f; // metres: the furthest it aims ahead of the car

    // The frame time the chase height was tuned at (seconds).
    static constexpr float kTunedFrame = 1.0f / 60.0f;

    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

    // Button operations.
    void changeCamera();
    void sufflePlayers();

    bool targetBuilt() const { return built; }

private:
    friend class SmoothFollowTargetWatch;
    void buildTarget();
    void forget(engine::Transform* car);
    void placeFirstPerson(const engine::Transform& car);
    void placeChase(const engine::Transform& car, float dt);
    float aheadOf(const glm::vec3& carPos, float dt);

    static constexpr float kFastestCar = 150.0f;   // m/s: anything faster between two frames is a jump
    static constexpr float kSpeedSmoothing = 0.3f; // seconds

    std::vector<SmoothFollowTargetWatch*> watches; // one per entry of target, null once that car is gone
    bool built = false;
    // The followed car's speed over the ground, measured from frame to frame.
    glm::vec3 lastCarPos{0.0f};
    float carSpeed = 0.0f;      // m/s, smoothed
    std::int32_t followed = -1; // the index carSpeed belongs to
};

} // namespace game
