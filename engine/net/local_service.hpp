// The in-process room service: the server's own room logic behind queues, for tests and one machine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/net/net_transport.hpp"
#include "engine/net/room/room_service.hpp"

namespace engine::net {

class LocalTransport;

class LocalService : public PeerOutput {
public:
    // The clock is milliseconds; by default the steady clock, a test may step its own.
    explicit LocalService(RoomServiceSettings settings = {}, std::function<std::int64_t()> clockMs = {});
    ~LocalService() override;
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // A transport whose open() connects to this service, whatever the address.
    std::unique_ptr<NetTransport> makeTransport();
    RoomService& rooms() { return service; }
    std::int64_t nowMs() const { return clock(); }
    // Cuts a client's link the way a lost network would: the client sees Disconnected, the rooms a
    // lost peer. The peer id is the n-th connection made, counting from 1.
    void cutLink(PeerId peer);
    // While unreachable, new links fail as if the network were down.
    void setReachable(bool value) { reachable = value; }

    void send(PeerId peer, Channel channel, std::span<const std::uint8_t> message) override;
    void drop(PeerId peer) override;

private:
    friend class LocalTransport;
    PeerId attach(LocalTransport& t);
    void detach(PeerId peer);
    std::function<std::int64_t()> clock;
    LocalDirectory directory{"local"};
    RoomService service;
    std::unordered_map<PeerId, LocalTransport*> links;
    PeerId nextId = 1;
    bool reachable = true;
};

// The client's end of an in-process link.
class LocalTransport : public NetTransport {
public:
    explicit LocalTransport(LocalService& service) : service(&service) {}
    ~LocalTransport() override;
    bool open(std::string_view address, std::string& error) override;
    void close() override;
    bool send(Channel channel, std::span<const std::uint8_t> message) override;
    bool poll(Event& event) override;

private:
    friend class LocalService;
    struct Packet {
        EventKind kind = EventKind::Message;
        Channel channel = Channel::Reliable;
        std::vector<std::uint8_t> bytes;
    };
    // Two lists swapped in turn: packets keep their buffers, so a warm link allocates nothing.
    void push(EventKind kind, Channel channel, std::span<const std::uint8_t> bytes);
    LocalService* service;
    PeerId id = 0;
    std::vector<Packet> writing, reading;
    std::size_t written = 0, readCount = 0, readHead = 0;
};

} // namespace engine::net
