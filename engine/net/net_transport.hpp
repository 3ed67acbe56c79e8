// The client's link to a room service: ENet to kestrune-server, or a queue to the in-process service.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/net/wire/protocol.hpp"

namespace engine::net {

class NetTransport {
public:
    enum class EventKind { Connected, Disconnected, Message };
    struct Event {
        EventKind kind = EventKind::Message;
        Channel channel = Channel::Reliable;
        std::span<const std::uint8_t> data; // valid until the next poll
    };
    virtual ~NetTransport() = default;
    // Starts connecting; Connected or Disconnected follows from poll(). False with a reason at once
    // when the address cannot even be tried.
    virtual bool open(std::string_view address, std::string& error) = 0;
    // Says goodbye and forgets the link; no event follows.
    virtual void close() = 0;
    virtual bool send(Channel channel, std::span<const std::uint8_t> message) = 0;
    virtual bool poll(Event& event) = 0;
    // Puts queued messages on the way now rather than at the next poll.
    virtual void flush() {}
};

} // namespace engine::net
