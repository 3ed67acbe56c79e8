// Everything kestrune-server is started with.
#pragma once

#include <cstdint>
#include <string>

#include "engine/net/room/room_settings.hpp"
#include "server/host/enet_server.hpp"

namespace kestrune::server {

struct ServerSettings {
    EnetServerSettings net;
    engine::net::RoomServiceSettings rooms;
    std::uint16_t healthPort = 0;     // TCP port of GET /healthz; 0: none
    int healthIntervalS = 10;         // seconds between health lines in the log; 0: none
    std::string redis;                // host:port of the shared room directory; empty: this server alone
    std::string publicAddress;        // host:port other servers send clients to; empty: bind address and port
    std::uint32_t directoryTtlMs = 10000; // ms a room's directory entry outlives its server
    int passMs = 4;        // ms between passes over the sockets while traffic flows
    int idleWaitMs = 50;   // ms the loop may sleep when nothing happens
};

} // namespace kestrune::server
