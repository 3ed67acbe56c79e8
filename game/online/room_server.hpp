// Which room server the game talks to: the settings' address, one typed in the lobby, or else the room
// server this game hosts inside itself, which friends on the same network reach by this machine's address.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace game {

// Before a connection: the player's display name as the nickname and, with no address chosen yet, the
// game's own room server started and the client pointed at it (at the one another copy of the game on this machine hosts, when that copy holds the
// port). False without a multiplayer service.
bool prepareRoomServer(engine::Runtime& runtime);

// Switches to a typed host:port: leaves the current server, if another, and connects there (without the
// lobby's automatic room). False, with the reason in `why`, for an address that is no host:port.
bool useRoomServer(engine::Runtime& runtime, std::string_view typed, std::string& why);

// What the lobby says about the server: where it is and, while this game hosts, what friends type.
std::string roomServerLine(const engine::Runtime& runtime);

} // namespace game
