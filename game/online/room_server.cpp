// Choosing the room server: the client's address, or the game's own server started on first use.
#include "game/online/room_server.hpp"

#include "engine/app/settings.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/net/net_client.hpp"
#include "engine/net/room_hosting.hpp"
#include "engine/store/profile.hpp"
#include "game/shared/game_version.hpp"
#include "game/shared/net_access.hpp"
#include "game/shared/player_name.hpp"

namespace game {

// Settles which address the net client uses for online rooms and describes that choice as text.
// The shared state is the client's server address: while it is empty, prepareRoomServer fills it
// with the hosting service's local address, and useRoomServer replaces it with a typed one. The
// first only prepares the client, whereas the second also starts the connection. roomServerLine
// changes nothing and derives its wording from the same address.
bool prepareRoomServer(engine::Runtime& runtime) {
    engine::net::NetClient* client = netClient(runtime);
    if (!client) return false;
    client->setNickName(displayName(runtime.service<engine::Profile>()));
    // An address set earlier is kept, so a repeated call refreshes the nickname without starting a
    // host again.
    if (!client->serverAddress().empty()) return true;
    engine::net::RoomHosting* hosting = runtime.service<engine::net::RoomHosting>();
    if (!hosting) {
        runtime.log().warning("online: no room server address is set and this run hosts none");
        return true; // the connect then fails with its own message
    }
    std::string error;
    if (!hosting->start(error))
        runtime.log().warning("online: cannot host a room server (" + error + "); joining the one at " +
                              hosting->localAddress() + ", which another copy of the game may host");
    client->setServerAddress(hosting->localAddress());
    return true;
}

bool useRoomServer(engine::Runtime& runtime, std::string_view typed, std::string& why) {
    engine::net::NetClient* client = netClient(runtime);
    if (!client) {
        why = "online play is off in this run";
        return false;
    }
    const engine::Endpoint at = engine::parseEndpoint(typed);
    if (!at.ok) {
        why = "an address is host:port, such as 192.168.1.20:7777";
        return false;
    }
    // Rebuilt from the parsed parts, so the comparison below does not depend on how the player
    // typed it.
    const std::string address = at.host + ":" + std::to_string(at.port);
    // Retyping the current address leaves a live connection alone, but reconnects one that has
    // dropped.
    if (address != client->serverAddress() || !client->isConnected()) {
        client->disconnect();
        client->setServerAddress(address);
        client->setGameVersion(std::string(gameVersion));
        client->connectUsingSettings();
    }
    // True means the address was accepted; the outcome of the connection attempt is not checked
    // here.
    return true;
}

std::string roomServerLine(const engine::Runtime& runtime) {
    const engine::net::NetClient* client = netClient(runtime);
    if (!client) return "Online play is off in this run";
    const engine::net::RoomHosting* hosting = runtime.service<engine::net::RoomHosting>();
    // A running host is not enough: the client may since have been pointed at a typed address.
    if (hosting && hosting->running() && client->serverAddress() == hosting->localAddress()) {
        std::string line = "This game hosts the rooms. Friends on your network type ";
        const auto addresses = hosting->shareAddresses();
        if (addresses.empty()) return line + "this machine's address with port " + std::to_string(hosting->port());
        for (std::size_t i = 0; i < addresses.size(); ++i) line += (i ? " or " : "") + addresses[i];
        return line;
    }
    if (client->serverAddress().empty()) return "Room server: this game's own, once you connect";
    return "Room server: " + client->serverAddress();
}

} // namespace game
