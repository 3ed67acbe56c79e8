// openSettingsButton: showing the settings panel and quitting.
#include "game/shell/openSettingsButton.hpp"

#include "engine/core/runtime.hpp"
#include "engine/net/net_client.hpp"
#include "game/shared/net_access.hpp"

namespace game {

void openSettingsButton::onClickSetting() {
    if (exitButton) exitButton->setActive(true);
    if (settingPanel) settingPanel->setActive(true);
}

// The room is closed and hidden first, so that nobody joins a race whose host has gone; only the master may.
void openSettingsButton::quitGame() {
    engine::net::NetClient* client = netClient(runtime());
    if (client && client->inRoom()) {
        if (client->isMasterClient()) {
            client->setRoomOpen(false);
            client->setRoomVisible(false);
        }
        client->leaveRoom(false);
    }
    runtime().quit();
}

} // namespace game
