// The server's ENet side: one or more sockets on one port, peers, and the room logic's output.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/room/room_service.hpp"

namespace kestrune::server {

struct EnetServerSettings {
    std::string bind = "0.0.0.0";      // address to listen on
    std::uint16_t port = 7777;         // UDP port
    std::size_t maxPeers = 8000;       // peers across all sockets
    int socketBufferBytes = 8 << 20;   // bytes of kernel send and receive buffer per socket
    std::uint32_t peerTimeoutMs = 3000; // ms without an answer after which a peer counts as gone (a ping goes every 500, and a loaded host needs the rest of the 5 s)
    // Several sockets on the one port, for more peers than one ENet host holds. Off, a second server on a
    // taken port fails to bind instead of sharing the port's datagrams with the first.
    bool sharePort = true;
};

class EnetServer : public engine::net::PeerOutput {
public:
    explicit EnetServer(EnetServerSettings settings);
    ~EnetServer() override;
    EnetServer(const EnetServer&) = delete;
    EnetServer& operator=(const EnetServer&) = delete;

    // Binds the sockets; false with a reason when the port cannot be had.
    bool open(std::string& error);
    void attach(engine::net::RoomService& rooms) { service = &rooms; }
    // Takes in everything waiting on every socket and hands it to the rooms.
    void serviceOnce(std::int64_t nowMs);
    void flush();
    // The sockets, for a poll() that also watches other descriptors.
    std::vector<int> descriptors() const;
    // Says goodbye to every peer and waits up to the given time for the goodbyes to go out.
    void closeAll(int waitMs);
    std::size_t peerCount() const { return connected; }
    std::uint16_t boundPort() const { return settings.port; }

    void send(engine::net::PeerId peer, engine::net::Channel channel, std::span<const std::uint8_t> m) override;
    void drop(engine::net::PeerId peer) override;

private:
    void handle(ENetEvent& ev, std::int64_t nowMs);
    // The connected peer an id names, or nullptr once it is gone.
    ENetPeer* find(engine::net::PeerId id) const;
    void forget(engine::net::PeerId id);
    EnetServerSettings settings;
    engine::net::RoomService* service = nullptr;
    std::vector<ENetHost*> hosts;
    // A peer id is its slot plus one in the low 16 bits and the slot's count of connections above, so
    // that a send finds its peer by index; a stale id no longer matches its slot's.
    std::vector<ENetPeer*> slotPeers;
    std::vector<engine::net::PeerId> slotIds;
    std::size_t connected = 0;
};

} // namespace kestrune::server
