// The room logic's records: peers, rooms, their members and networked copies.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/net/room/peer_output.hpp"
#include "engine/net/room/token_bucket.hpp"
#include "engine/net/wire/messages.hpp"
#include "engine/net/wire/values.hpp"

namespace engine::net {

struct Room;
struct Peer;

struct Member {
    std::uint16_t actor = 0;
    PeerId peer = 0; // 0 while inactive
    Peer* link = nullptr; // that peer's record while active, so a pose reaches it without a lookup
    std::string nickname;
    std::uint64_t token = 0;
    std::int64_t inactiveSinceMs = 0;
    // When this member's last pose came; far in the past until it streams (no overflow on subtracting).
    std::int64_t lastPoseMs = std::numeric_limits<std::int64_t>::min() / 4;
    bool inactive() const { return peer == 0; }
};

struct Copy {
    std::uint32_t viewId = 0;
    std::uint16_t owner = 0;
    std::string templateName;
    NetVec3 position;
    NetQuat rotation;
    std::uint8_t group = 0;
    std::vector<std::uint8_t> data; // encoded values, passed on as they came

    // The copy as an Instantiated message tells it; views into this record.
    CopyMsg message() const { return {viewId, owner, templateName, position, rotation, group, data}; }
    static Copy from(const CopyMsg& m, std::uint16_t owner) {
        return {m.viewId, owner, std::string(m.templateName), m.position, m.rotation, m.group, {m.data.begin(), m.data.end()}};
    }
};

struct Room {
    std::string name;
    std::string gameVersion;
    std::uint8_t maxPlayers = 0; // 0: not set (the hard cap still holds)
    std::uint8_t flags = 0;
    std::uint16_t master = 0;    // 0 while nobody is active
    std::int32_t scene = -1;
    std::uint16_t nextActor = 1;
    std::vector<Member> members; // in joining order
    std::vector<Copy> copies;

    Member* member(std::uint16_t actor) {
        for (auto& m : members)
            if (m.actor == actor) return &m;
        return nullptr;
    }
    Copy* copy(std::uint32_t viewId) {
        for (auto& c : copies)
            if (c.viewId == viewId) return &c;
        return nullptr;
    }
};

struct Peer {
    PeerId id = 0;
    bool welcomed = false;
    std::string gameVersion;
    std::string nickname;
    Room* room = nullptr;
    std::uint16_t actor = 0;
    TokenBucket messages, joins;
    int malformed = 0;
    int violations = 0;
    // Poses waiting to go to this peer in one packet.
    std::vector<std::uint8_t> batch;
    std::uint16_t batchCount = 0;
    std::int64_t batchSinceMs = 0;
};

} // namespace engine::net
