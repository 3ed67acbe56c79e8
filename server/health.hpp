// The health line: rooms, peers and messages per second, logged now and then and served as /healthz.
#pragma once

#include <cstdint>
#include <string>

#include "engine/net/room/room_service.hpp"

namespace kestrune::server {

class Health {
public:
    // Listens on the port (0: no HTTP endpoint); false with a reason when it cannot.
    bool listen(const std::string& bind, std::uint16_t port, std::string& error);
    ~Health();
    int descriptor() const { return fd; }
    // Recomputes the rates once a second.
    void update(const engine::net::RoomServiceStats& s, std::int64_t nowMs);
    // Answers whatever requests wait; never blocks.
    void serve();
    const std::string& line() const { return text; }

private:
    int fd = -1;
    std::string text = "rooms=0 peers=0 msgs_per_s=0 relayed_per_s=0 packets_out_per_s=0";
    std::int64_t lastMs = -1;
    std::uint64_t lastReceived = 0, lastRelayed = 0, lastPackets = 0;
};

// `kestrune-server --health`: asks a running server's /healthz and prints the line; false if none answers.
bool queryHealth(const std::string& host, std::uint16_t port, std::string& line);

} // namespace kestrune::server
