// Writers and decoders of the protocol's messages.
#include "engine/net/wire/messages.hpp"

#include <cstring>

namespace engine::net {

namespace {

using Bytes = std::span<const std::uint8_t>;
// Turns message structs into wire bytes and back. The write and decode of a message handle the
// same fields in the same order, so a change to one needs the same change in the other. Writers
// begin with start, which empties the caller's buffer and puts the type byte first. Decoders read
// through a ByteReader, whose failure sticks, and most give their verdict through done at the end.
// When a decoder returns false, its output may be partly filled and must not be used.
constexpr std::size_t name = limits::nameLength;

// An empty message reads as type 0, so ok() is needed as well to tell it from a real zero byte.
bool expect(ByteReader& r, MsgType t) { return r.u8() == static_cast<std::uint8_t>(t) && r.ok(); }
// Bytes left over fail a message just as missing ones do, so a field cannot be added to one side
// alone.
bool done(const ByteReader& r) { return r.ok() && r.atEnd(); }

// The returned writer refers to b, so b must outlive it; clearing keeps the capacity for the next
// message.
ByteWriter start(std::vector<std::uint8_t>& b, MsgType t) {
    b.clear();
    ByteWriter w(b);
    w.u8(static_cast<std::uint8_t>(t));
    return w;
}

void writeVec(ByteWriter& w, const NetVec3& v) { w.f32(v.x), w.f32(v.y), w.f32(v.z); }
void writeQuat(ByteWriter& w, const NetQuat& q) { w.f32(q.x), w.f32(q.y), w.f32(q.z), w.f32(q.w); }
NetVec3 readVec(ByteReader& r) {
    NetVec3 v;
    // The comma operator runs left to right, which fixes the read order as x, y, z; reads passed
    // as function arguments would have no fixed order.
    v.x = r.f32(), v.y = r.f32(), v.z = r.f32();
    return v;
}
NetQuat readQuat(ByteReader& r) {
    NetQuat q;
    q.x = r.f32(), q.y = r.f32(), q.z = r.f32(), q.w = r.f32();
    return q;
}
// An empty span still puts one zero byte on the wire. Other spans must already be encoded, as they
// are copied unchanged.
void writeValuesBytes(ByteWriter& w, Bytes encoded) {
    if (encoded.empty()) w.u8(0);
    else w.raw(encoded.data(), encoded.size());
}

// The body of a copy, shared by Instantiate, Instantiated and the room's full state.
void writeCopyBody(ByteWriter& w, const CopyMsg& m, bool withOwner) {
    w.u32(m.viewId);
    if (withOwner) w.u16(m.owner);
    w.str(m.templateName);
    writeVec(w, m.position);
    writeQuat(w, m.rotation);
    w.u8(m.group);
    writeValuesBytes(w, m.data);
}
void readCopyBody(ByteReader& r, CopyMsg& m, bool withOwner) {
    m.viewId = r.u32();
    // Without an owner on the wire, m.owner keeps its earlier value, so whoever decodes an
    // Instantiate has to supply the owner.
    if (withOwner) m.owner = r.u16();
    m.templateName = r.str(name);
    m.position = readVec(r);
    m.rotation = readQuat(r);
    m.group = r.u8();
    m.data = skipValues(r);
}

} // namespace

bool peekType(Bytes m, MsgType& type) {
    if (m.empty()) return false;
    // The byte is cast without checking that it names a known type, so a switch on the result
    // needs a default case.
    type = static_cast<MsgType>(m[0]);
    return true;
}

// True does not mean that all fields are filled: for another protocol version only out.protocol is
// set and the remaining bytes go unchecked. Compare the version before using the names.
bool decode(Bytes m, HelloMsg& out) {
    ByteReader r(m);
    if (!expect(r, MsgType::Hello)) return false;
    out.protocol = r.u16();
    // A client of another protocol may lay out the rest differently: the version alone must decode.
    if (r.ok() && out.protocol != protocolVersion) return true;
    out.gameVersion = r.str(limits::versionLength);
    out.nickname = r.str(name);
    return done(r);
}
void write(std::vector<std::uint8_t>& b, const HelloMsg& m) {
    auto w = start(b, MsgType::Hello);
    w.u16(m.protocol);
    w.str(m.gameVersion);
    w.str(m.nickname);
}

// Checks the layout alone: an empty name, any player count and any flag bits decode.
bool decode(Bytes m, CreateRoomMsg& out) {
    ByteReader r(m);
    if (!expect(r, MsgType::CreateRoom)) return false;
    out.name = r.str(name);
    out.maxPlayers = r.u8();
    out.flags = r.u8();
    return done(r);
}
void write(std::vector<std::uint8_t>& b, const CreateRoomMsg& m) {
    auto w = start(b, MsgType::CreateRoom);
    w.str(m.name);
    w.u8(m.maxPlayers);
    w.u8(m.flags);
}

bool decode(Bytes m, JoinRoomMsg& out) {
    ByteReader r(m);
    if (!expect(r, MsgType::JoinRoom)) return false;
    out.name = r.str(name);
    return done(r);
}
void write(std::vector<std::uint8_t>& b, const JoinRoomMsg& m) {
    auto w = start(b, MsgType::JoinRoom);
    w.str(m.name);
}

// A room named "123456" makes 19 bytes: 1 for the type, 2 + 6 for the name, 2 for the actor and 8
// for the token.
bool decode(Bytes m, RejoinRoomMsg& out) {
    ByteReader r(m);
    if (!expect(r, MsgType::RejoinRoom)) return false;
    out.name = r.str(name);
    out.actor = r.u16();
    out.token = r.u64();
    return done(r);
}
void write(std::vector<std::uint8_t>& b, const RejoinRoomMsg& m) {
    auto w = start(b, MsgType::RejoinRoom);
    w.str(m.name);
    w.u16(m.actor);
    w.u64(m.token);
}

bool decode(Bytes m, LeaveRoomMsg& out) {
    ByteReader r(m);
    if (!expect(r, MsgType::LeaveRoom)) return false;
    std::uint8_t v = r.u8();
    out.becomeInactive = v == 1;
    // Only 0 and 1 are valid; a 2 would read as false above but is refused here.
    return done(r) && v <= 1;
}
void write(std::vector<std::uint8_t>& b, const LeaveRoomMsg& m) {
    auto w = start(b, MsgType::LeaveRoom);
    w.u8(m.becomeInactive ? 1 : 0);
}

// The type byte is skipped unchecked because the layout is not tied to one type, so the caller
// must have picked this decoder by type. The other decoders that discard their first byte rely on
// the same.
bool decode(Bytes m, NameMsg& out) {
    ByteReader r(m);
    r.u8();
    out.name = r.str(name);
    return done(r);
}
void write(std::vector<std::uint8_t>& b, MsgType type, const NameMsg& m) {
    auto w = start(b, type);
    w.str(m.name);
}

// Stricter than the flags byte in CreateRoom: a bit other than open or visible makes the message
// fail.
bool decode(Bytes m, FlagsMsg& out) {
    ByteReader r(m);
    r.u8();
    out.flags = r.u8();
    return done(r) && (out.flags & ~(room_flag::open | room_flag::visible)) == 0;
}
void write(std::vector<std::uint8_t>& b, MsgType type, const FlagsMsg& m) {
    auto w = start(b, type);
    w.u8(m.flags);
}

bool decode(Bytes m, ActorMsg& out) {
    ByteReader r(m);
    r.u8();
    out.actor = r.u16();
    return done(r);
}
void write(std::vector<std::uint8_t>& b, MsgType type, const ActorMsg& m) {
    auto w = start(b, type);
    w.u16(m.actor);
}

// The index is signed, as a room's scene starts at -1; negative values decode too.
bool decode(Bytes m, SceneMsg& out) {
    ByteReader r(m);
    r.u8();
    out.index = r.i32();
    return done(r);
}
void write(std::vector<std::uint8_t>& b, MsgType type, const SceneMsg& m) {
    auto w = start(b, type);
    w.i32(m.index);
}

bool decode(Bytes m, CopyMsg& out) {
    ByteReader r(m);
    MsgType t = static_cast<MsgType>(r.u8());
    if (t != MsgType::Instantiate && t != MsgType::Instantiated) return false;
    // The type decides the layout: Instantiated carries the owner after the view id, Instantiate
    // does not.
    readCopyBody(r, out, t == MsgType::Instantiated);
    return done(r);
}
void write(std::vector<std::uint8_t>& b, MsgType type, const CopyMsg& m) {
    auto w = start(b, type);
    writeCopyBody(w, m, type == MsgType::Instantiated);
}

bool decode(Bytes m, ViewMsg& out) {
    ByteReader r(m);
    r.u8();
    out.viewId = r.u32();
    return done(r);
}
void write(std::vector<std::uint8_t>& b, MsgType type, const ViewMsg& m) {
    auto w = start(b, type);
    w.u32(m.viewId);
}

bool decode(Bytes m, RpcMsg& out) {
    ByteReader r(m);
    MsgType t = static_cast<MsgType>(r.u8());
    // An RpcCall names its sender, while an Rpc names a target after the method. The field that a
    // type lacks keeps the value it had in out.
    if (t == MsgType::RpcCall) out.sender = r.u16();
    else if (t != MsgType::Rpc) return false;
    out.viewId = r.u32();
    out.method = r.str(name);
    if (t == MsgType::Rpc) {
        std::uint8_t target = r.u8();
        // Checked before the cast, so out.target is never set to a value above MasterClient.
        if (target > static_cast<std::uint8_t>(RpcTarget::MasterClient)) return false;
        out.target = static_cast<RpcTarget>(target);
    }
    out.args = skipValues(r);
    return done(r) && !out.method.empty();
}
void write(std::vector<std::uint8_t>& b, MsgType type, const RpcMsg& m) {
    auto w = start(b, type);
    if (type == MsgType::RpcCall) w.u16(m.sender);
    w.u32(m.viewId);
    w.str(m.method);
    if (type == MsgType::Rpc) w.u8(static_cast<std::uint8_t>(m.target));
    writeValuesBytes(w, m.args);
}

// The size must match exactly. The record starts one byte into the message and may be unaligned,
// hence memcpy rather than a pointer cast.
bool decode(Bytes m, PoseRecord& out) {
    if (m.size() != 1 + sizeof(PoseRecord) || m[0] != static_cast<std::uint8_t>(MsgType::Pose)) return false;
    std::memcpy(&out, m.data() + 1, sizeof(PoseRecord));
    return true;
}
void write(std::vector<std::uint8_t>& b, const PoseRecord& m) {
    auto w = start(b, MsgType::Pose);
    // The struct's memory is the wire format, so changing the order, size or padding of its fields
    // changes the protocol.
    w.raw(&m, sizeof m);
}

bool decode(Bytes m, WelcomeMsg& out) {
    ByteReader r(m);
    if (!expect(r, MsgType::Welcome)) return false;
    out.protocol = r.u16();
    out.serverId = r.u64();
    out.playerTtlMs = r.u32();
    std::size_t n = r.u8();
    if (n > limits::masterOnlyMethods) return false;
    out.masterOnly.clear();
    // Testing ok() each time ends the loop at the first failed read instead of adding blanks up to
    // n.
    for (std::size_t i = 0; i < n && r.ok(); ++i) out.masterOnly.push_back(r.str(name));
    return done(r);
}
void write(std::vector<std::uint8_t>& b, const WelcomeMsg& m) {
    auto w = start(b, MsgType::Welcome);
    w.u16(m.protocol);
    w.u64(m.serverId);
    w.u32(m.playerTtlMs);
    // The list must stay within limits::masterOnlyMethods: the decoder refuses more, and the count
    // has just one byte.
    w.u8(static_cast<std::uint8_t>(m.masterOnly.size()));
    for (auto s : m.masterOnly) w.str(s);
}

bool decode(Bytes m, RefusalMsg& out) {
    ByteReader r(m);
    MsgType t = static_cast<MsgType>(r.u8());
    if (t != MsgType::Refused && t != MsgType::OpFailed && t != MsgType::Notice) return false;
    // Unknown op and code values still decode; errorName then gives "Unknown" for such a code.
    out.op = static_cast<NetOp>(r.u8());
    out.code = static_cast<NetError>(r.u16());
    out.text = r.str(256);
    return done(r);
}
void write(std::vector<std::uint8_t>& b, MsgType type, const RefusalMsg& m) {
    auto w = start(b, type);
    w.u8(static_cast<std::uint8_t>(m.op));
    w.u16(static_cast<std::uint16_t>(m.code));
    // Cut to the decoder's limit: of a 300-byte text the first 256 bytes are sent, where the full
    // text would make the whole message fail.
    w.str(m.text.substr(0, 256));
}

bool decode(Bytes m, RoomJoinedMsg& out) {
    ByteReader r(m);
    if (!expect(r, MsgType::RoomJoined)) return false;
    out.name = r.str(name);
    out.actor = r.u16();
    out.token = r.u64();
    out.maxPlayers = r.u8();
    out.flags = r.u8();
    out.master = r.u16();
    out.scene = r.i32();
    out.rejoined = r.u8() != 0;
    std::size_t players = r.u8();
    // Cleared so that decoding into a reused struct does not append to the previous list.
    out.players.clear();
    for (std::size_t i = 0; i < players && r.ok(); ++i) {
        PlayerInfo p;
        p.actor = r.u16();
        p.nickname = r.str(name);
        p.inactive = r.u8() != 0;
        out.players.push_back(p);
    }
    // The copies themselves are not in this message; seat sends one Instantiated for each right
    // after it.
    out.copyCount = r.u16();
    return done(r);
}
void write(std::vector<std::uint8_t>& b, const RoomJoinedMsg& m) {
    auto w = start(b, MsgType::RoomJoined);
    w.str(m.name);
    w.u16(m.actor);
    w.u64(m.token);
    w.u8(m.maxPlayers);
    w.u8(m.flags);
    w.u16(m.master);
    w.i32(m.scene);
    w.u8(m.rejoined ? 1 : 0);
    // The count is one byte, so a list of more than 255 players would not fit.
    w.u8(static_cast<std::uint8_t>(m.players.size()));
    for (auto& p : m.players) {
        w.u16(p.actor);
        w.str(p.nickname);
        w.u8(p.inactive ? 1 : 0);
    }
    w.u16(m.copyCount);
}

bool decode(Bytes m, PlayerMsg& out) {
    ByteReader r(m);
    r.u8();
    out.actor = r.u16();
    out.nickname = r.str(name);
    return done(r);
}
void write(std::vector<std::uint8_t>& b, MsgType type, const PlayerMsg& m) {
    auto w = start(b, type);
    w.u16(m.actor);
    w.str(m.nickname);
}

bool decode(Bytes m, RedirectMsg& out) {
    ByteReader r(m);
    if (!expect(r, MsgType::Redirect)) return false;
    out.address = r.str(limits::addressLength);
    out.room = r.str(name);
    return done(r);
}
void write(std::vector<std::uint8_t>& b, const RedirectMsg& m) {
    auto w = start(b, MsgType::Redirect);
    w.str(m.address);
    w.str(m.room);
}

// The type byte is the whole message; the returned writer is not needed.
void writeBare(std::vector<std::uint8_t>& b, MsgType type) { start(b, type); }

// Leaves the batch open: queuePose appends raw records behind the type byte, and no count is
// stored.
void beginPoseBatch(std::vector<std::uint8_t>& b) { start(b, MsgType::PoseBatch); }

bool decode(Bytes m, PoseBatchView& out) {
    if (m.empty() || m[0] != static_cast<std::uint8_t>(MsgType::PoseBatch)) return false;
    // With no count on the wire, the length must be whole records; a batch of none passes.
    if ((m.size() - 1) % sizeof(PoseRecord) != 0) return false;
    // A view, not a copy: the message must outlive the batch read from it.
    out.records = m.subspan(1);
    return true;
}
// Does no bounds check, so i must be below the number of records. Copying out avoids an unaligned
// read.
PoseRecord PoseBatchView::at(std::size_t i) const {
    PoseRecord p;
    std::memcpy(&p, records.data() + i * sizeof(PoseRecord), sizeof p);
    return p;
}

std::string_view errorName(NetError e) {
    switch (e) {
    case NetError::None: return "None";
    case NetError::ProtocolMismatch: return "ProtocolMismatch";
    case NetError::GameVersionMismatch: return "GameVersionMismatch";
    case NetError::RoomExists: return "RoomExists";
    case NetError::RoomNotFound: return "RoomNotFound";
    case NetError::RoomFull: return "RoomFull";
    case NetError::RoomClosed: return "RoomClosed";
    case NetError::NotMaster: return "NotMaster";
    case NetError::NotOwner: return "NotOwner";
    case NetError::RateLimited: return "RateLimited";
    case NetError::TooMany: return "TooMany";
    case NetError::Malformed: return "Malformed";
    case NetError::ServerFull: return "ServerFull";
    case NetError::NotInRoom: return "NotInRoom";
    case NetError::AlreadyInRoom: return "AlreadyInRoom";
    case NetError::BadName: return "BadName";
    case NetError::RejoinRefused: return "RejoinRefused";
    case NetError::TimedOut: return "TimedOut";
    case NetError::Unreachable: return "Unreachable";
    case NetError::DirectoryDown: return "DirectoryDown";
    }
    // Reached by values outside the list, such as a code cast straight from the wire.
    return "Unknown";
}

} // namespace engine::net
