// RoomHosting: a room server inside the game itself, so that friends on one network play with no server
// to run. The run provides it as a service; the lobby starts it when no server address is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::net {

class RoomHosting {
public:
    virtual ~RoomHosting() = default;
    // Starts hosting; true at once when it already runs. False with a reason when the port is taken
    // (another copy of the game on this machine may host on it) or cannot be had.
    virtual bool start(std::string& error) = 0;
    virtual bool running() const = 0;
    // The UDP port it hosts on (or would host on, before start).
    virtual std::uint16_t port() const = 0;
    // host:port for each of this machine's network addresses, as friends on the network type it.
    virtual std::vector<std::string> shareAddresses() const = 0;
    // host:port at which a client on this machine reaches it (another copy of the game's, when that copy
    // holds the port).
    virtual std::string localAddress() const = 0;
};

} // namespace engine::net
