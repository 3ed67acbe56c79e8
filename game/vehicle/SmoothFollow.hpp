// SmoothFollow: the race camera trailing a car in yaw and height, or riding its bonnet in first person.
#pragma once

#include <cstdint>
#include <vector>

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
    std::int32_t FP = -1; // 1 = first-person view, anything else = chase view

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

    std::vector<SmoothFollowTargetWatch*> watches; // one per entry of target, null once that car is gone
    bool built = false;
};

} // namespace game
