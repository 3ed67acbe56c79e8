// The client's ENet link to kestrune-server.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/net/net_transport.hpp"

struct _ENetHost;
struct _ENetPeer;
struct _ENetPacket;

namespace engine::net {

struct EnetTransportSettings {
    std::uint32_t timeoutMs = 3500; // ms without an answer after which the link (or an attempt) counts as lost
};

class EnetTransport : public NetTransport {
public:
    explicit EnetTransport(EnetTransportSettings settings = {});
    ~EnetTransport() override;
    EnetTransport(const EnetTransport&) = delete;
    EnetTransport& operator=(const EnetTransport&) = delete;

    bool open(std::string_view address, std::string& error) override;
    void close() override;
    void closeGracefully(std::uint32_t waitMs) override;
    bool send(Channel channel, std::span<const std::uint8_t> message) override;
    bool poll(Event& event) override;
    void flush() override;

private:
    void releasePacket();
    void closeProbe();
    bool probeRefused();
    EnetTransportSettings settings;
    _ENetHost* host = nullptr;
    _ENetPeer* peer = nullptr;
    _ENetPacket* held = nullptr; // the packet whose bytes the last event shows
    // A plain UDP socket connected to the server's address while the link is being made: the host answers
    // a datagram to a port where nothing listens with an error, which ENet's own socket never reports.
    int probe = -1;
};

// Splits "host:port"; false for anything else.
bool splitHostPort(std::string_view address, std::string& host, std::uint16_t& port);

} // namespace engine::net
