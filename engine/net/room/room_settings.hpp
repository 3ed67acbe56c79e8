// Settings of the room logic, shared by kestrune-server and the in-process service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::net {

struct RoomServiceSettings {
    std::uint32_t playerTtlMs = 20000;   // ms a dropped or inactive player's seat is kept
    std::size_t maxRooms = 2000;         // rooms; past it new rooms are refused as "full"
    std::uint32_t poseBatchDelayMs = 30; // ms a pose may wait for others bound to the same peer
    std::uint32_t poseSilenceMs = 250;   // ms after its last pose that a member no longer counts as streaming
    double messagesPerSecond = 400.0;    // messages per second a peer may send, sustained
    double messageBurst = 800.0;         // messages a peer may send at once
    double joinsPerSecond = 0.5;         // join attempts per second a peer may make, sustained
    double joinBurst = 5.0;              // join attempts a peer may make at once
    int malformedLimit = 10;             // malformed messages after which a peer is dropped
    int violationLimit = 200;            // refused messages (rate, rights) after which a peer is dropped
    std::size_t copiesPerRoom = 256;     // networked copies a room holds at most
    // Remote calls that only the master client may send; the room flags, the master hand-over and
    // room-wide scene loads are master-only always.
    std::vector<std::string> masterOnlyMethods = {"SelectTrack", "StartGame"};
    std::uint64_t seed = 0; // 0: draw from the system; tokens and room ids come from it
};

} // namespace engine::net
