// The room directory: which server holds which room, so room ids stay unique across a fleet.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine::net {

class RoomDirectory {
public:
    enum class Claim { Claimed, Taken, Down };
    virtual ~RoomDirectory() = default;
    // Takes the name for this server unless another holds it.
    virtual Claim claim(std::string_view room) = 0;
    // The address (host:port) of the server that holds the room, if any server does.
    virtual std::optional<std::string> locate(std::string_view room) = 0;
    virtual void release(std::string_view room) = 0;
    // Called often by the server loop; keeps this server's entries alive.
    virtual void tick(std::int64_t /*nowMs*/) {}
    // This server's own address, as other servers redirect clients to it.
    virtual std::string_view selfAddress() const = 0;
};

// The directory of a single server: its own rooms only.
class LocalDirectory : public RoomDirectory {
public:
    explicit LocalDirectory(std::string self = "") : self(std::move(self)) {}
    Claim claim(std::string_view room) override {
        return names.emplace(room).second ? Claim::Claimed : Claim::Taken;
    }
    std::optional<std::string> locate(std::string_view room) override {
        if (names.find(room) == names.end()) return std::nullopt;
        return self;
    }
    void release(std::string_view room) override {
        auto it = names.find(room);
        if (it != names.end()) names.erase(it);
    }
    std::string_view selfAddress() const override { return self; }

private:
    std::string self;
    std::set<std::string, std::less<>> names;
};

} // namespace engine::net
