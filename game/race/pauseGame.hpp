// pauseGame: the race screens' pause button and pause menu; a local pause freezes the clock and the cars'
// sound.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"

namespace game {

class pauseGame : public engine::Component {
public:
    engine::Object* pauseMenu = nullptr;
    engine::Object* pausebutton = nullptr;

    // The scene's one pause component on an active object, or null. Cars ask every frame while a wheel
    // skids, so the scene keeps it at hand instead of a search through every component.
    static pauseGame* of(const engine::Scene& scene);

    void awake() override;
    void onDestroy() override;

    // Button actions.
    void pauseGameFunction();
    void ResumeGame();
    // Online: the race cannot stop for the other players, so only the menu opens.
    void pauseGameFunctionforPWF();
};

// Where a scene keeps its pause component (see pauseGame::of).
class PauseLookup : public engine::SceneSystem {
public:
    pauseGame* current = nullptr;
};

} // namespace game
