// What the room logic needs from a transport: send to a peer, and end a peer's link.
#pragma once

#include <cstdint>
#include <span>

#include "engine/net/wire/protocol.hpp"

namespace engine::net {

// Chosen by the transport; never 0, never reused while the peer lives.
using PeerId = std::uint32_t;

class PeerOutput {
public:
    virtual ~PeerOutput() = default;
    virtual void send(PeerId peer, Channel channel, std::span<const std::uint8_t> message) = 0;
    // Ends the link after what was sent so far has gone out; the transport then reports nothing more
    // for the peer (the room logic has already forgotten it).
    virtual void drop(PeerId peer) = 0;
};

} // namespace engine::net
