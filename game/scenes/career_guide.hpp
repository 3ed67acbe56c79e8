// CareerGuide: the way to the next checkpoint of the level played: a beacon over it, an arrow beside the
// distance text pointing to it from the car, and the checkpoint counter as the quick race shows it.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.hpp"
#include "game/career/career_levels.hpp"

namespace engine {
class Text;
}

namespace game {

class CheckPointMonitor;
class checkpointManager;

class CareerGuide : public engine::Component {
public:
    CheckPointMonitor* monitor = nullptr;
    // Each level's checkpoints in route order, and its goal marker: the way once every checkpoint is passed.
    std::array<std::vector<engine::Object*>, career::levelCount> checkpoints;
    std::array<engine::Object*, career::levelCount> goals{};
    engine::Object* beacon = nullptr;     // moved over the next checkpoint
    engine::Text* arrow = nullptr;        // one of the eight arrows, as seen from the driver's seat
    engine::Text* counter = nullptr;      // "checkPoint/checkPointCount", tagged "totalcheckpoint"

    // The arrow for a target `degrees` to the right of the car's nose (negative: to the left).
    static const char* arrowFor(float degrees);
    // Where the player should drive next: the next checkpoint, or the goal once all are passed.
    engine::Object* target() const;

    void lateUpdate() override;

private:
    checkpointManager* cpm = nullptr;
};

} // namespace game
