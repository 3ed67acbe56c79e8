// openSettingsButton: showing the settings panel and quitting.
#include "game/shell/openSettingsButton.hpp"

#include "engine/core/runtime.hpp"

namespace game {

void openSettingsButton::onClickSetting() {
    if (exitButton) exitButton->setActive(true);
    if (settingPanel) settingPanel->setActive(true);
}

void openSettingsButton::quitGame() {
    runtime().quit();
}

} // namespace game
