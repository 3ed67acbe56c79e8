// What the game sees of the service: players, the current room, room options, causes of a disconnect.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/wire/protocol.hpp"

namespace engine::net {

struct NetPlayer {
    int actorNumber = 0; // from 1, in the order of joining the room
    std::string nickName;
    bool isInactive = false; // the link dropped or the player left inactive; the seat is kept
    bool isLocal = false;
    bool isMasterClient = false;
};

struct RoomOptions {
    int maxPlayers = 0; // 0: not set (the server's cap of 16 still holds)
    bool isOpen = true;
    bool isVisible = true;
};

struct NetRoomInfo {
    std::string name;
    int maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    int masterClientId = 0;
    int sceneIndex = -1; // the scene the master loaded for the room; -1 before any
    std::vector<NetPlayer> players; // seats in joining order, inactive ones included

    // Players whose link is up: what a lobby shows as the room's count.
    int playerCount() const {
        int n = 0;
        for (auto& p : players) n += p.isInactive ? 0 : 1;
        return n;
    }
    const NetPlayer* player(int actor) const {
        for (auto& p : players)
            if (p.actorNumber == actor) return &p;
        return nullptr;
    }
};

enum class DisconnectCause {
    None,
    ClientRequest,       // disconnect() was called
    ServerUnreachable,   // no answer to the connection attempt in time
    ConnectionLost,      // the link dropped and did not come back within the reconnection window
    SeatLost,            // the server no longer holds the seat (expired, restarted, or it stopped running)
    RefusedByServer,     // another protocol version, or dropped for breaking the limits
};
std::string_view causeName(DisconnectCause cause);

enum class ClientState { Disconnected, Connecting, Connected, Joining, InRoom, Reconnecting };

} // namespace engine::net
