// RoomHost: the room logic behind ENet sockets, as kestrune-server runs it and as a game hosts it inside
// itself: the same code in both, so the two cannot drift.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/room/room_directory.hpp"
#include "engine/net/room/room_service.hpp"
#include "server/host/enet_server.hpp"

namespace kestrune::server {

class RoomHost {
public:
    explicit RoomHost(EnetServerSettings net);
    ~RoomHost();
    RoomHost(const RoomHost&) = delete;
    RoomHost& operator=(const RoomHost&) = delete;

    // Binds the sockets (ENet set up first); false with a reason when the port cannot be had.
    bool open(std::string& error);
    // The rooms start taking peers. The directory must outlive the host.
    void serve(engine::net::RoomServiceSettings rooms, engine::net::RoomDirectory& directory,
               engine::net::RoomService::LogFn log = {});
    // One pass: what arrived on every socket, due pose batches and seat time-outs, then the flush.
    void pass(std::int64_t nowMs);
    // Says goodbye to every peer, waiting up to the time for the goodbyes to go out.
    void close(int waitMs);

    std::uint16_t port() const { return sockets.boundPort(); }
    EnetServer& net() { return sockets; }
    // Null until serve().
    engine::net::RoomService* rooms() { return service.get(); }

private:
    EnetServer sockets;
    std::unique_ptr<engine::net::RoomService> service;
};

} // namespace kestrune::server
