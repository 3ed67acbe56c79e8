// The room logic: every rule of rooms, players, copies, remote calls and poses, behind any transport.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/net/room/due_ring.hpp"
#include "engine/net/room/peer_output.hpp"
#include "engine/net/room/room_directory.hpp"
#include "engine/net/room/room_settings.hpp"
#include "engine/net/room/room_state.hpp"
#include "engine/net/wire/messages.hpp"

namespace engine::net {

struct RoomServiceStats {
    std::size_t rooms = 0;
    std::size_t peers = 0;
    std::uint64_t received = 0;  // messages taken in
    std::uint64_t relayed = 0;   // poses and remote calls handed on, counted per receiver
    std::uint64_t refused = 0;   // messages dropped as malformed, over a limit or not allowed
    std::uint64_t packetsOut = 0; // packets sent
};

class RoomService {
public:
    using LogFn = std::function<void(std::string_view)>;
    RoomService(RoomServiceSettings settings, PeerOutput& output, RoomDirectory& directory, LogFn log = {});

    void peerConnected(PeerId peer);
    // The link is gone (time-out or close): a seated player turns inactive and keeps the seat.
    void peerDisconnected(PeerId peer, std::int64_t nowMs);
    void receive(PeerId peer, Channel channel, std::span<const std::uint8_t> message, std::int64_t nowMs);
    // Sends due pose batches and expires seats; call every few milliseconds.
    void tick(std::int64_t nowMs);

    // The host says its core cannot keep up: until it says otherwise, new rooms are refused as full and
    // each pose batch waits for two rounds, halving the packets out, so that the rooms it holds keep going.
    void setCrowded(bool crowded);
    bool crowded() const { return roundsPerBatch > 1; }

    // Milliseconds until the oldest waiting pose batch is due, at most `cap`.
    std::int64_t msUntilDue(std::int64_t nowMs, std::int64_t cap) const;
    const RoomServiceStats& stats() const { return counters; }
    const RoomServiceSettings& settings() const { return config; }
    std::uint64_t serverId() const { return instanceId; }
    // For tests and the health line.
    const Room* findRoom(std::string_view name) const;

private:
    using Bytes = std::span<const std::uint8_t>;
    void dispatch(Peer& p, MsgType type, Bytes m, std::int64_t now);
    void onHello(Peer& p, Bytes m);
    void onCreate(Peer& p, Bytes m, std::int64_t now);
    void onJoin(Peer& p, Bytes m, std::int64_t now);
    void onRejoin(Peer& p, Bytes m, std::int64_t now);
    void onLeave(Peer& p, Bytes m, std::int64_t now);
    void onNickname(Peer& p, Bytes m);
    void onRoomFlags(Peer& p, Bytes m);
    void onSetMaster(Peer& p, Bytes m);
    void onLoadScene(Peer& p, Bytes m);
    void onInstantiate(Peer& p, Bytes m);
    void onDestroy(Peer& p, Bytes m);
    void onRpc(Peer& p, Bytes m);
    void onPose(Peer& p, Bytes m, std::int64_t now);

    // Decodes a request that needs a room (and, with a refusal text, its master): the room, or nullptr
    // after the refusal, when the peer may already be gone.
    template <class Msg> Room* roomRequest(Peer& p, Bytes m, Msg& msg, std::string_view masterRefusal = {});
    // Membership.
    void seat(Peer& p, Room& room, Member& member, bool rejoined);
    void makeInactive(Room& room, Member& member, std::int64_t now);
    void removeMember(Room& room, std::uint16_t actor);
    void electMaster(Room& room);
    void removeRoomIfEmpty(Room& room);
    void expireSeats(std::int64_t now);

    // Output.
    void sendTo(PeerId peer, Channel ch = Channel::Reliable);
    void broadcast(Room& room, std::uint16_t exceptActor);
    void refuseOp(Peer& p, NetOp op, NetError code, std::string_view text);
    void notice(Peer& p, NetError code, std::string_view text);
    void violation(Peer& p, NetError code, std::string_view text);
    void malformed(Peer& p);
    void dropPeer(Peer& p, NetError code, std::string_view text);
    void flushBatch(Peer& p);
    void queuePose(Peer& to, const std::uint8_t* record, std::int64_t now, int roundSize);
    void log(std::string_view line) const;
    bool isMasterOnly(std::string_view method) const;
    std::string drawRoomName();

    RoomServiceSettings config;
    PeerOutput& output;
    RoomDirectory& directory;
    LogFn logFn;
    std::mt19937_64 rng;
    std::uint64_t instanceId = 0;
    std::unordered_map<PeerId, Peer> peers;
    std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms;
    DueRing due;
    std::vector<std::uint8_t> out; // the message being written; kept warm
    std::int64_t nextExpiryMs = 0;
    int roundsPerBatch = 1; // two while crowded
    std::int64_t batchDelayMs() const { return static_cast<std::int64_t>(config.poseBatchDelayMs) * roundsPerBatch; }
    RoomServiceStats counters;
};

} // namespace engine::net
