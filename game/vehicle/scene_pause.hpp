// What the cars see of the scene's pause: whether the pause menu is up. The race's pause component
// registers itself here, so a car needs nothing else of it.
#pragma once

#include "engine/core/scene.hpp"

namespace game {

class PauseView {
public:
    virtual bool pauseMenuShown() const = 0;

protected:
    ~PauseView() = default;
};

// The scene's one pause, kept at hand: cars ask every frame while a wheel skids.
class ScenePause : public engine::SceneSystem {
public:
    const PauseView* current = nullptr;

    // False without a pause in the scene.
    static bool menuShown(const engine::Scene& scene);
};

} // namespace game
