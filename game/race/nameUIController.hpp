// nameUIController: a car's floating name tag; registers the car on the leaderboard and reports its progress.
#pragma once

#include <cstdint>

#include "game/vehicle/car_name_tag.hpp"

namespace engine {
class Text;
class CanvasGroup;
class UiRect;
} // namespace engine

namespace game {

class checkpointManager;

// The car hands it `target` and `carRend` (see CarNameTag).
class nameUIController : public CarNameTag {
public:
    engine::Text* playerName = nullptr; // its own text at start: the name that gets registered
    engine::Text* lapDisplay = nullptr; // shows the car's place text
    engine::CanvasGroup* canvasGroup = nullptr;
    checkpointManager* cpManager = nullptr;
    std::int32_t carRego = -1;

    void start() override;
    void lateUpdate() override;
    // The car's progress to the leaderboard now: after every frame, and at a finish, before the places are
    // read (a car may have passed another since the last frame).
    void report();
    void targetGone() override;

private:
    engine::UiRect* rect = nullptr; // the tag's own rectangle, placed at the car's screen point
    bool finishReported = false;
    bool onScreen = false; // moved onto the race screen's "Panel" at start, so drawn
};

} // namespace game
