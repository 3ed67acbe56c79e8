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
    // Refused: the address answered that nothing listens there (no server runs on that port), so no
    // later attempt will do better; it ends the link as Disconnected does.
    enum class EventKind { Connected, Disconnected, Message, Refused };
    struct Event {
        EventKind kind = EventKind::Message;
        Channel channel = Channel::Reliable;
        std::span<const std::uint8_t> data; // valid until the next poll
    };
    virtual ~NetTransport() = default;
    // Starts connecting; Connected or Disconnected follows from poll(). False with a reason at once
    // when the address cannot even be tried.
    virtual bool open(std::string_view address, std::string& error) = 0;
    // Says goodbye and forgets the link; no event follows. What was queued goes out first, once.
    virtual void close() = 0;
    // The same at the end of a run: waits up to `waitMs` for what was queued to be taken in.
    virtual void closeGracefully(std::uint32_t /*waitMs*/) { close(); }
    virtual bool send(Channel channel, std::span<const std::uint8_t> message) = 0;
    virtual bool poll(Event& event) = 0;
    // Puts queued messages on the way now rather than at the next poll.
    virtual void flush() {}
};

} // namespace engine::net
