// checkCustomOrMulti: the game mode under "Multiplayer", and the menu's side of the connection.
#include "game/online/checkCustomOrMulti.hpp"

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/net/net_client.hpp"
#include "engine/store/profile.hpp"
#include "game/online/room_server.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/game_version.hpp"
#include "game/shared/net_access.hpp"

namespace game {

void checkCustomOrMulti::awake() {
    listenToNet(runtime(), *this);
    if (engine::net::NetClient* client = netClient(runtime()); client && client->inRoom()) client->leaveRoom(true);
}

void checkCustomOrMulti::onDestroy() {
    stopListeningToNet(runtime(), *this);
}

void checkCustomOrMulti::check(std::int32_t isMulti) {
    if (engine::Profile* profile = runtime().service<engine::Profile>())
        storeGameMode(*profile, static_cast<GameMode>(isMulti));
}

void checkCustomOrMulti::disconnect() {
    if (engine::net::NetClient* client = netClient(runtime())) client->disconnect();
}

void checkCustomOrMulti::gameconnectagain() {
    engine::net::NetClient* client = netClient(runtime());
    if (!client || client->state() != engine::net::ClientState::Disconnected) return;
    // One version for every route into a room: the lobby's own connect passes the same, so players who
    // connected from the menu and from the lobby share rooms.
    client->setGameVersion(std::string(game::gameVersion));
    prepareRoomServer(runtime());
    client->connectUsingSettings();
}

void checkCustomOrMulti::onConnectedToMaster() {
    log().info("sdfbsdycbg");
}

} // namespace game
