// openSettingsButton: the menu's settings button, and quitting from the settings panel.
#pragma once

#include "engine/core/component.hpp"

namespace game {

class openSettingsButton : public engine::Component {
public:
    engine::Object* exitButton = nullptr;
    engine::Object* settingPanel = nullptr;
    engine::Object* ControlPanel = nullptr; // set by the scene; no operation here touches it

    void onClickSetting(); // shows the panel and its exit button
    // Quits the game. Inside an online room it first leaves the room, closed and hidden when this client
    // is its master; outside one it quits at once.
    void quitGame();
};

} // namespace game
