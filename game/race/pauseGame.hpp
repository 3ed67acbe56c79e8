// pauseGame: the race screens' pause button and pause menu; a local pause freezes the clock and the cars'
// sound.
#pragma once

#include "engine/core/component.hpp"
#include "game/vehicle/scene_pause.hpp"

namespace game {

class pauseGame : public engine::Component, public PauseView {
public:
    engine::Object* pauseMenu = nullptr;
    engine::Object* pausebutton = nullptr;

    // The menu is up: this component's object is active and so is its pauseMenu. The scene's cars ask
    // through ScenePause, where awake registers it.
    bool pauseMenuShown() const override;

    void awake() override;
    void onDestroy() override;

    // Button actions.
    void pauseGameFunction();
    void ResumeGame();
    // Online: the race cannot stop for the other players, so only the menu opens.
    void pauseGameFunctionforPWF();
};

} // namespace game
