// The room logic's intake: per-peer bounds, dispatch by message kind, output and the tick.
#include "engine/net/room/room_service.hpp"

#include <algorithm>
#include <cstring>

namespace engine::net {

// Checks each incoming message for size, type, rate and channel, then dispatches it to the handler
// for its type. Replies share one buffer, out: a message is written there and must go through
// sendTo or broadcast before the next write replaces it. Poses take another path: queuePose
// gathers them in the receiver's own batch, which flushBatch sends when a round is full or when
// tick finds it overdue. A refusal may end in dropPeer, which erases the peer's record, so a Peer
// reference must not be used afterwards.
RoomService::RoomService(RoomServiceSettings settings, PeerOutput& output, RoomDirectory& directory, LogFn log)
    : config(std::move(settings)), output(output), directory(directory), logFn(std::move(log)) {
    std::uint64_t seed = config.seed;
    if (seed == 0) {
        std::random_device rd;
        seed = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    }
    rng.seed(seed);
    // Setting the low bit keeps the id from ever being zero.
    instanceId = rng() | 1;
    out.reserve(limits::serverMessage);
}

const Room* RoomService::findRoom(std::string_view name) const {
    auto it = rooms.find(name);
    return it == rooms.end() ? nullptr : it->second.get();
}

void RoomService::peerConnected(PeerId id) {
    Peer& p = peers[id];
    // A reused id starts afresh: counts at zero, not welcomed, buckets full on first use.
    p = Peer{};
    p.id = id;
    p.batch.reserve(1 + posesPerBatch * sizeof(PoseRecord));
    counters.peers = peers.size();
}

void RoomService::peerDisconnected(PeerId id, std::int64_t now) {
    auto it = peers.find(id);
    if (it == peers.end()) return;
    Peer& p = it->second;
    if (p.room) {
        // This clears the member's link to the peer, so it must come before the erase or the seat
        // would keep a dangling pointer.
        if (Member* m = p.room->member(p.actor)) makeInactive(*p.room, *m, now);
    }
    peers.erase(it);
    counters.peers = peers.size();
}

void RoomService::receive(PeerId id, Channel channel, Bytes m, std::int64_t now) {
    auto it = peers.find(id);
    if (it == peers.end()) return;
    Peer& p = it->second;
    ++counters.received;
    MsgType type;
    if (m.size() > limits::clientMessage || !peekType(m, type)) return malformed(p);
    // Messages refused as malformed above never reach the bucket, so they cost no token.
    if (!p.messages.take(now, config.messagesPerSecond, config.messageBurst))
        return violation(p, NetError::RateLimited, "Too many messages: slow down");
    // Poses only on their channel, everything else only reliably: a reordered room change would be
    // worse than a refused one.
    if ((type == MsgType::Pose) != (channel == Channel::Pose)) return malformed(p);
    dispatch(p, type, m, now);
}

void RoomService::dispatch(Peer& p, MsgType type, Bytes m, std::int64_t now) {
    // Hello is accepted only here; once welcomed, another Hello reaches the default case and
    // counts as malformed.
    if (!p.welcomed) {
        if (type == MsgType::Hello) return onHello(p, m);
        return malformed(p);
    }
    switch (type) {
    case MsgType::CreateRoom: return onCreate(p, m, now);
    case MsgType::JoinRoom: return onJoin(p, m, now);
    case MsgType::RejoinRoom: return onRejoin(p, m, now);
    case MsgType::LeaveRoom: return onLeave(p, m, now);
    case MsgType::SetNickname: return onNickname(p, m);
    case MsgType::SetRoomFlags: return onRoomFlags(p, m);
    case MsgType::SetMaster: return onSetMaster(p, m);
    case MsgType::LoadScene: return onLoadScene(p, m);
    case MsgType::Instantiate: return onInstantiate(p, m);
    case MsgType::Destroy: return onDestroy(p, m);
    case MsgType::Rpc: return onRpc(p, m);
    case MsgType::Pose: return onPose(p, m, now);
    default: return malformed(p);
    }
}

void RoomService::tick(std::int64_t now) {
    while (!due.empty()) {
        DueRing::Entry e = due.front();
        if (now - e.sinceMs < batchDelayMs()) break;
        due.pop();
        auto it = peers.find(e.peer);
        // An early flush leaves its entry in the ring. If a batch begun at 100 fills at 110 and
        // the next begins at 112, the entry for 100 no longer matches and is skipped.
        if (it != peers.end() && it->second.batchCount > 0 && it->second.batchSinceMs == e.sinceMs)
            flushBatch(it->second);
    }
    if (now >= nextExpiryMs) {
        nextExpiryMs = now + 100;
        expireSeats(now);
    }
    directory.tick(now);
}

std::int64_t RoomService::msUntilDue(std::int64_t now, std::int64_t cap) const {
    if (due.empty()) return cap;
    std::int64_t left = due.front().sinceMs + batchDelayMs() - now;
    // A batch from 1000 with a 30 ms delay gives 18 at 1012, and 0 once overdue.
    return std::clamp<std::int64_t>(left, 0, cap);
}

void RoomService::setCrowded(bool on) {
    if (on == crowded()) return;
    roundsPerBatch = on ? 2 : 1;
    log(on ? "crowded: new rooms refused, poses two rounds a packet" : "no longer crowded");
}

void RoomService::sendTo(PeerId peer, Channel ch) {
    ++counters.packetsOut;
    output.send(peer, ch, out);
}

// Sends the message already in out to each active member; an exceptActor of 0 leaves nobody out,
// as electMaster needs.
void RoomService::broadcast(Room& room, std::uint16_t exceptActor) {
    for (const Member& m : room.members)
        if (!m.inactive() && m.actor != exceptActor) sendTo(m.peer);
}

void RoomService::refuseOp(Peer& p, NetOp op, NetError code, std::string_view text) {
    write(out, MsgType::OpFailed, RefusalMsg{op, code, text});
    sendTo(p.id);
}

void RoomService::notice(Peer& p, NetError code, std::string_view text) {
    write(out, MsgType::Notice, RefusalMsg{NetOp::Other, code, text});
    sendTo(p.id);
}

// Notices go out at counts 1, 2, 4, 8 and so on, the powers of two. With the default limit of 200,
// the 201st refusal drops the peer.
void RoomService::violation(Peer& p, NetError code, std::string_view text) {
    ++counters.refused;
    if (++p.violations > config.violationLimit) return dropPeer(p, code, text);
    // A flood of refusals would itself be a flood: tell the peer only now and then.
    if ((p.violations & (p.violations - 1)) == 0) notice(p, code, text);
}

void RoomService::malformed(Peer& p) {
    ++counters.refused;
    if (++p.malformed > config.malformedLimit)
        dropPeer(p, NetError::Malformed, "Too many malformed messages");
}

void RoomService::dropPeer(Peer& p, NetError code, std::string_view text) {
    log("peer " + std::to_string(p.id) + " dropped: " + std::string(text));
    write(out, MsgType::Refused, RefusalMsg{NetOp::Other, code, text});
    sendTo(p.id);
    // Copied first, because peerDisconnected erases the record p refers to, and the id is still
    // needed for the drop.
    PeerId id = p.id;
    // A dropped player keeps the seat like any lost link: the rules are the same, the peer is gone.
    peerDisconnected(id, p.messages.lastMs);
    output.drop(id);
}

void RoomService::queuePose(Peer& to, const std::uint8_t* record, std::int64_t now, int roundSize) {
    // Only the first pose enters the ring, so the wait runs from the oldest pose in the batch.
    if (to.batchCount == 0) {
        beginPoseBatch(to.batch);
        to.batchSinceMs = now;
        due.push({to.id, now});
    }
    to.batch.insert(to.batch.end(), record, record + sizeof(PoseRecord));
    ++counters.relayed;
    // A full round (a pose from every other streaming member) has nothing more to wait for.
    ++to.batchCount;
    // With a roundSize of 3 the batch leaves at 3 poses, or at 6 while crowded; posesPerBatch caps
    // it at the reserved space.
    if (to.batchCount >= roundSize * roundsPerBatch || to.batchCount == posesPerBatch) flushBatch(to);
}

void RoomService::flushBatch(Peer& p) {
    ++counters.packetsOut;
    output.send(p.id, Channel::Pose, p.batch);
    // The old bytes stay until beginPoseBatch clears them; the zero count alone marks the batch as
    // empty.
    p.batchCount = 0;
}

void RoomService::log(std::string_view line) const {
    if (logFn) logFn(line);
}

bool RoomService::isMasterOnly(std::string_view method) const {
    for (const auto& s : config.masterOnlyMethods)
        if (s == method) return true;
    return false;
}

std::string RoomService::drawRoomName() {
    // Six digits, as the game draws its own ids.
    std::uniform_int_distribution<int> d(111111, 999998);
    return std::to_string(d(rng));
}

} // namespace engine::net
