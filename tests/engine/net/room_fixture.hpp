// A room service driven directly, with a recording output standing in for the transport.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/net/room/room_service.hpp"

namespace kestrune_test {

using namespace engine::net;

// Lets a test play the peers of a room service by hand. A message is encoded into buf and handed
// over under a peer's id, and whatever the service sends back is kept per peer, to be read by kind
// as soon as the call returns. No threads or real clock take part: the service is told the time
// from now, which moves only when a test moves it. Since buf keeps its content, another send()
// repeats the same message, possibly from another peer.
struct Sent {
    Channel channel;
    std::vector<std::uint8_t> bytes;
    MsgType type() const { return static_cast<MsgType>(bytes.at(0)); }
};

struct RecordingOutput : PeerOutput {
    std::map<PeerId, std::vector<Sent>> sent;
    std::vector<PeerId> dropped;
    void send(PeerId peer, Channel ch, std::span<const std::uint8_t> m) override {
        // Copies the bytes, as the span is only a view of the caller's buffer.
        sent[peer].push_back({ch, {m.begin(), m.end()}});
    }
    void drop(PeerId peer) override { dropped.push_back(peer); }
};

struct RoomFixture : ::testing::Test {
    RecordingOutput output;
    LocalDirectory directory{"self:1"};
    std::vector<std::string> logLines;
    std::unique_ptr<RoomService> service;
    std::int64_t now = 1000;
    std::vector<std::uint8_t> buf;

    void SetUp() override { makeService({}); }
    // Replaces the service and with it all peers and rooms, while the recorded output and drops
    // stay. The fixed seed makes random draws repeat from run to run.
    void makeService(RoomServiceSettings s) {
        s.seed = 7;
        service = std::make_unique<RoomService>(s, output, directory,
                                                [this](std::string_view l) { logLines.emplace_back(l); });
    }
    void send(PeerId p, Channel ch = Channel::Reliable) { service->receive(p, ch, buf, now); }
    // The greeting has to come before other requests. The version decides which rooms the peer may
    // join.
    void hello(PeerId p, std::string nick, std::string version = "1") {
        service->peerConnected(p);
        write(buf, HelloMsg{protocolVersion, version, nick});
        send(p);
    }
    void create(PeerId p, std::string name, std::uint8_t max = 4) {
        write(buf, CreateRoomMsg{name, max, room_flag::open | room_flag::visible});
        send(p);
    }
    void join(PeerId p, std::string name) {
        write(buf, JoinRoomMsg{name});
        send(p);
    }
    void rpc(PeerId p, std::string method, std::uint32_t view = 1) {
        // The sender is left at 0: the service fills in the actor.
        write(buf, MsgType::Rpc, RpcMsg{0, view, method, RpcTarget::All, {}});
        send(p);
    }
    void instantiate(PeerId p, std::uint32_t view, std::string tmpl = "Car") {
        write(buf, MsgType::Instantiate, CopyMsg{view, 0, tmpl, {1, 2, 3}, {}, 0, {}});
        send(p);
    }
    void pose(PeerId p, std::uint32_t view) {
        PoseRecord r;
        r.viewId = view;
        write(buf, r);
        send(p, Channel::Pose);
    }
    // Messages of one kind that a peer got, oldest first.
    std::vector<Sent> got(PeerId p, MsgType t) {
        std::vector<Sent> r;
        // For a peer that got nothing, operator[] adds an empty entry, so the result is simply
        // empty.
        for (auto& s : output.sent[p])
            if (s.type() == t) r.push_back(s);
        return r;
    }
    // The last message of a kind; kept alive for the fixture's life, since decoded views point into it.
    const Sent& last(PeerId p, MsgType t) {
        auto all = got(p, t);
        EXPECT_FALSE(all.empty()) << "no message of kind " << int(t);
        // With no such message the test has already failed; a one-byte dummy still gives the
        // caller a valid reference.
        kept.push_back(all.empty() ? Sent{Channel::Reliable, {0}} : all.back());
        return kept.back();
    }
    // A deque, because adding at its end leaves references to earlier elements valid.
    std::deque<Sent> kept;
    NetError lastError(PeerId p, MsgType t) {
        RefusalMsg m;
        const Sent& s = last(p, t);
        return decode(s.bytes, m) ? m.code : NetError::None;
    }
    RoomJoinedMsg joined(PeerId p) {
        RoomJoinedMsg m;
        const Sent& s = last(p, MsgType::RoomJoined);
        EXPECT_TRUE(decode(s.bytes, m));
        return m;
    }
    std::uint16_t masterSeenBy(PeerId p) {
        // Zero if the message does not decode; no actor has that number, since they count from
        // one.
        ActorMsg a;
        const Sent& s = last(p, MsgType::MasterChanged);
        return decode(s.bytes, a) ? a.actor : 0;
    }
    void clearSent() { output.sent.clear(); }
};

} // namespace kestrune_test
