// Plays fuzz streams into a RoomService and checks the rules that must hold after every event.
#include "fuzz/room_stream.hpp"

#include <cstdlib>
#include <set>

#include "engine/net/room/room_service.hpp"
#include "engine/net/wire/messages.hpp"

namespace kestrune_fuzz {

using namespace engine::net;

namespace {

// The test's own book of connected peers, kept apart from the service's so that the two can be
// compared after each event.
struct CheckingOutput : PeerOutput {
    std::set<PeerId> live;
    void send(PeerId peer, Channel, std::span<const std::uint8_t> m) override {
        // The logic never writes to a peer it does not know, nor an empty or oversized message.
        if (!live.count(peer) || m.empty() || m.size() > limits::serverMessage) std::abort();
    }
    // The service can call this in the middle of receive or tick. From then on a send to that peer
    // aborts, and its later messages in the stream are not delivered.
    void drop(PeerId peer) override { live.erase(peer); }
};

// Every decoder on the same bytes: none may read out of bounds, whatever they are.
void decodeAll(std::span<const std::uint8_t> m) {
    HelloMsg a;
    CreateRoomMsg b;
    JoinRoomMsg c;
    RejoinRoomMsg d;
    LeaveRoomMsg e;
    NameMsg f;
    FlagsMsg g;
    ActorMsg h;
    SceneMsg i;
    CopyMsg j;
    ViewMsg k;
    RpcMsg l;
    PoseRecord n;
    WelcomeMsg o;
    RefusalMsg p;
    RoomJoinedMsg q;
    PlayerMsg r;
    RedirectMsg s;
    PoseBatchView t;
    (void)decode(m, a), (void)decode(m, b), (void)decode(m, c), (void)decode(m, d), (void)decode(m, e);
    (void)decode(m, f), (void)decode(m, g), (void)decode(m, h), (void)decode(m, i), (void)decode(m, j);
    (void)decode(m, k), (void)decode(m, l), (void)decode(m, n), (void)decode(m, o), (void)decode(m, p);
    (void)decode(m, q), (void)decode(m, r), (void)decode(m, s), (void)decode(m, t);
    NetValues values;
    // The arguments inside a call, and the data inside a copy, are encoded values of their own.
    // They are decoded only once the outer message was accepted, since only then are those fields
    // filled from these bytes.
    if (decode(m, l)) (void)decodeValues(l.args, values);
    if (decode(m, j)) (void)decodeValues(j.data, values);
}

} // namespace

void playRoomStream(std::span<const std::uint8_t> in) {
    CheckingOutput output;
    LocalDirectory directory("fuzz:1");
    RoomServiceSettings settings;
    // A fixed seed, so that a stream that fails once can be replayed with the same result.
    settings.seed = 1;
    // Short enough for small inputs to reach: an event moves the clock by at most 255 ms, so two
    // of them can pass the 500.
    settings.playerTtlMs = 500;
    RoomService service(settings, output, directory);
    std::int64_t now = 1;
    std::size_t pos = 0;
    // An event needs its head and its clock byte; a single byte left at the end is ignored.
    while (pos + 2 <= in.size()) {
        std::uint8_t headByte = in[pos];
        now += in[pos + 1];
        pos += 2;
        // Ids run from 1 to 8. A head byte of 33 (binary 100001) is peer 2, kind 0 and the pose
        // channel: a message. The top two bits are ignored.
        PeerId peer = (headByte & 7) + 1;
        int kind = (headByte >> 3) & 3;
        Channel channel = (headByte & 32) ? Channel::Pose : Channel::Reliable;
        switch (kind) {
        case 0: {
            if (pos + 2 > in.size()) return;
            // Low byte first: 44 then 1 is 44 + 256 = 300.
            std::size_t len = in[pos] | (in[pos + 1] << 8);
            pos += 2;
            // A length beyond the end is cut to what is left, so 300 with ten bytes remaining
            // plays a ten-byte message and subspan stays in range.
            len = std::min(len, in.size() - pos);
            auto m = in.subspan(pos, len);
            pos += len;
            decodeAll(m);
            // The decoders see every message, the service only those of connected peers, as it
            // would from a real transport.
            if (output.live.count(peer)) service.receive(peer, channel, m, now);
            break;
        }
        case 1:
            if (!output.live.count(peer)) {
                // Entered before the service is told, because anything it sends to the newcomer
                // during that call is checked against this set.
                output.live.insert(peer);
                service.peerConnected(peer);
            }
            break;
        case 2:
            // Erase tells whether the peer was there, so a second disconnect, or one after a drop,
            // never reaches the service.
            if (output.live.erase(peer)) service.peerDisconnected(peer, now);
            break;
        default:
            // The tick's spare bit turns the host's crowding on or off, as a loaded server does.
            if (headByte & 32) service.setCrowded(!service.crowded());
            service.tick(now);
            break;
        }
        // The books must balance whatever came in.
        if (service.stats().peers != output.live.size()) std::abort();
        if (service.stats().rooms > settings.maxRooms) std::abort();
    }
    service.tick(now + 100000); // every seat expires; every room empties
    // Goes over a copy, since a drop during the call would erase from live and invalidate the
    // loop's iterator.
    for (PeerId p : std::set<PeerId>(output.live)) service.peerDisconnected(p, now + 100000);
    // The peers just disconnected may still hold seats, with a time to live counted from that
    // moment; another 100 seconds let those run out before the rooms are counted.
    service.tick(now + 200000);
    if (service.stats().rooms != 0) std::abort();
}

// The reverse of the reading in playRoomStream, where peer 1 here becomes id 2. Only the low byte
// of ms is kept, so a step has to be 255 or less: 300 would be played as 44.
void StreamWriter::head(int peer, int kind, bool pose, int ms) {
    bytes.push_back(static_cast<std::uint8_t>((peer & 7) | (kind << 3) | (pose ? 32 : 0)));
    bytes.push_back(static_cast<std::uint8_t>(ms));
}

// The length field has 16 bits, so a message may hold at most 65535 bytes; a longer one would put
// the reader out of step with the events after it.
void StreamWriter::message(int peer, const std::vector<std::uint8_t>& m, bool pose, int ms) {
    head(peer, 0, pose, ms);
    bytes.push_back(static_cast<std::uint8_t>(m.size() & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(m.size() >> 8));
    bytes.insert(bytes.end(), m.begin(), m.end());
}

std::vector<std::vector<std::uint8_t>> seedStreams() {
    std::vector<std::vector<std::uint8_t>> seeds;
    std::vector<std::uint8_t> m;
    // Connects first, because a message from a peer that is not connected is not delivered. The
    // message is copied into the stream, so m can be reused for the next one.
    auto hello = [&](StreamWriter& w, int p) {
        w.connect(p);
        std::string nick = std::to_string(p);
        write(m, HelloMsg{protocolVersion, "1", nick});
        w.message(p, m);
    };
    { // a race: three players, copies, calls, poses, the master leaving
        StreamWriter w;
        for (int p = 0; p < 3; ++p) hello(w, p);
        write(m, CreateRoomMsg{"123456", 4, room_flag::open | room_flag::visible});
        w.message(0, m);
        write(m, JoinRoomMsg{"123456"});
        w.message(1, m);
        w.message(2, m);
        write(m, MsgType::Instantiate, CopyMsg{2001, 0, "Car", {}, {}, 0, {}});
        w.message(1, m);
        write(m, MsgType::Rpc, RpcMsg{0, 1, "StartGame", RpcTarget::All, {}});
        w.message(0, m);
        write(m, MsgType::Rpc, RpcMsg{0, 2001, "CheckPlayerReward", RpcTarget::All, {}});
        w.message(1, m);
        PoseRecord pose;
        pose.viewId = 2001;
        write(m, pose);
        // Five poses 10 ms apart move the clock by 50 ms before the tick that follows.
        for (int i = 0; i < 5; ++i) w.message(1, m, true, 10);
        w.tick(30);
        w.turnCrowding(1); // a loaded host: poses wait for two rounds, new rooms are refused
        for (int i = 0; i < 5; ++i) w.message(1, m, true, 10);
        // The event flips the state instead of setting it, so this second one ends the crowding.
        w.turnCrowding(1);
        write(m, MsgType::LoadScene, SceneMsg{8});
        w.message(0, m);
        write(m, LeaveRoomMsg{false});
        w.message(0, m);
        w.disconnect(2);
        w.tick(200);
        seeds.push_back(w.bytes);
    }
    { // a lost link and a rejoin attempt, room flags, master hand-over
        StreamWriter w;
        hello(w, 0);
        hello(w, 1);
        write(m, CreateRoomMsg{"", 0, room_flag::open});
        w.message(0, m);
        write(m, MsgType::SetRoomFlags, FlagsMsg{0});
        w.message(0, m);
        write(m, MsgType::SetMaster, ActorMsg{1});
        w.message(0, m);
        // The same peer number is used again after the lost link, so the rejoin comes from the id
        // that left.
        w.disconnect(0);
        w.connect(0);
        write(m, RejoinRoomMsg{"123456", 1, 99});
        w.message(0, m);
        write(m, MsgType::SetNickname, NameMsg{"x"});
        w.message(1, m);
        seeds.push_back(w.bytes);
    }
    return seeds;
}

} // namespace kestrune_fuzz
