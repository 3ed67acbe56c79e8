// nameUIController: a car's floating name tag; registers the car on the leaderboard and reports its progress.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"

namespace engine {
class Text;
class CanvasGroup;
class MeshRenderer;
class UiRect;
} // namespace engine

namespace game {

class checkpointManager;

class nameUIController : public engine::Component {
public:
    engine::Text* playerName = nullptr; // its own text at start: the name that gets registered
    // The car body the tag follows and whose checkpointManager it reads. An object rather than a bare
    // transform, because the engine's transforms do not lead back to their objects.
    engine::Object* target = nullptr;
    engine::Text* lapDisplay = nullptr; // shows the car's place text
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::MeshRenderer* carRend = nullptr; // while unset the tag does nothing after each frame
    checkpointManager* cpManager = nullptr;
    std::int32_t carRego = -1;

    void start() override;
    void lateUpdate() override;

private:
    engine::UiRect* rect = nullptr; // the tag's own rectangle, placed at the car's screen point
    bool finishReported = false;
};

} // namespace game
