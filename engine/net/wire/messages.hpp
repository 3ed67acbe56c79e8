// Every message of the protocol: its decoded form (views into the packet) and its writer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/net/wire/byte_io.hpp"
#include "engine/net/wire/protocol.hpp"
#include "engine/net/wire/values.hpp"

namespace engine::net {

// Reads the kind byte of a message; false for an empty one.
bool peekType(std::span<const std::uint8_t> message, MsgType& type);

// ---- client -> server ----
struct HelloMsg {
    std::uint16_t protocol = 0;
    std::string_view gameVersion, nickname;
};
struct CreateRoomMsg {
    std::string_view name; // empty: the server draws one
    std::uint8_t maxPlayers = 0; // 0: not set
    std::uint8_t flags = room_flag::open | room_flag::visible;
};
struct JoinRoomMsg {
    std::string_view name;
};
struct RejoinRoomMsg {
    std::string_view name;
    std::uint16_t actor = 0;
    std::uint64_t token = 0;
};
struct LeaveRoomMsg {
    bool becomeInactive = false;
};
struct NameMsg {
    std::string_view name;
};
struct FlagsMsg {
    std::uint8_t flags = 0;
};
struct ActorMsg {
    std::uint16_t actor = 0;
};
struct SceneMsg {
    std::int32_t index = -1;
};
struct CopyMsg { // Instantiate from a client (owner unset), Instantiated from the server
    std::uint32_t viewId = 0;
    std::uint16_t owner = 0;
    std::string_view templateName;
    NetVec3 position;
    NetQuat rotation;
    std::uint8_t group = 0;
    std::span<const std::uint8_t> data; // an encoded value list
};
struct ViewMsg {
    std::uint32_t viewId = 0;
};
struct RpcMsg { // Rpc from a client (sender unset), RpcCall from the server (target unset)
    std::uint16_t sender = 0;
    std::uint32_t viewId = 0;
    std::string_view method;
    RpcTarget target = RpcTarget::All;
    std::span<const std::uint8_t> args;
};

// ---- server -> client ----
struct WelcomeMsg {
    std::uint16_t protocol = 0;
    std::uint64_t serverId = 0;     // differs for every run of a server, so a client knows a restart
    std::uint32_t playerTtlMs = 0;  // how long a dropped player's seat is kept
    std::vector<std::string_view> masterOnly; // remote calls only the master client may send
};
struct RefusalMsg { // Refused, OpFailed and Notice
    NetOp op = NetOp::Other;
    NetError code = NetError::None;
    std::string_view text;
};
struct PlayerInfo {
    std::uint16_t actor = 0;
    std::string_view nickname;
    bool inactive = false;
};
struct RoomJoinedMsg {
    std::string_view name;
    std::uint16_t actor = 0;
    std::uint64_t token = 0; // proves the seat on a rejoin
    std::uint8_t maxPlayers = 0;
    std::uint8_t flags = 0;
    std::uint16_t master = 0;
    std::int32_t scene = -1;
    bool rejoined = false;
    std::vector<PlayerInfo> players;
    std::uint16_t copyCount = 0; // this many Instantiated messages follow, one per copy the room holds
};
struct PlayerMsg { // PlayerJoined, NicknameChanged
    std::uint16_t actor = 0;
    std::string_view nickname;
};
struct RedirectMsg {
    std::string_view address; // host:port of the server that holds the room
    std::string_view room;
};
struct PoseBatchView {
    std::span<const std::uint8_t> records; // count * sizeof(PoseRecord)
    std::size_t count() const { return records.size() / sizeof(PoseRecord); }
    PoseRecord at(std::size_t i) const;
};

// Decoders: true only for a whole, well-formed message of that kind within the limits.
bool decode(std::span<const std::uint8_t> m, HelloMsg& out);
bool decode(std::span<const std::uint8_t> m, CreateRoomMsg& out);
bool decode(std::span<const std::uint8_t> m, JoinRoomMsg& out);
bool decode(std::span<const std::uint8_t> m, RejoinRoomMsg& out);
bool decode(std::span<const std::uint8_t> m, LeaveRoomMsg& out);
bool decode(std::span<const std::uint8_t> m, NameMsg& out);
bool decode(std::span<const std::uint8_t> m, FlagsMsg& out);
bool decode(std::span<const std::uint8_t> m, ActorMsg& out);
bool decode(std::span<const std::uint8_t> m, SceneMsg& out);
bool decode(std::span<const std::uint8_t> m, CopyMsg& out);
bool decode(std::span<const std::uint8_t> m, ViewMsg& out);
bool decode(std::span<const std::uint8_t> m, RpcMsg& out);
bool decode(std::span<const std::uint8_t> m, PoseRecord& out);
bool decode(std::span<const std::uint8_t> m, WelcomeMsg& out);
bool decode(std::span<const std::uint8_t> m, RefusalMsg& out);
bool decode(std::span<const std::uint8_t> m, RoomJoinedMsg& out);
bool decode(std::span<const std::uint8_t> m, PlayerMsg& out);
bool decode(std::span<const std::uint8_t> m, RedirectMsg& out);
bool decode(std::span<const std::uint8_t> m, PoseBatchView& out);

// Writers: each clears the buffer and writes one whole message.
void write(std::vector<std::uint8_t>& b, const HelloMsg& m);
void write(std::vector<std::uint8_t>& b, const CreateRoomMsg& m);
void write(std::vector<std::uint8_t>& b, const JoinRoomMsg& m);
void write(std::vector<std::uint8_t>& b, const RejoinRoomMsg& m);
void write(std::vector<std::uint8_t>& b, const LeaveRoomMsg& m);
void write(std::vector<std::uint8_t>& b, MsgType type, const NameMsg& m); // SetNickname
void write(std::vector<std::uint8_t>& b, MsgType type, const FlagsMsg& m); // SetRoomFlags, RoomFlags
void write(std::vector<std::uint8_t>& b, MsgType type, const ActorMsg& m); // SetMaster, Player*, MasterChanged
void write(std::vector<std::uint8_t>& b, MsgType type, const SceneMsg& m); // LoadScene, SceneLoaded
void write(std::vector<std::uint8_t>& b, MsgType type, const CopyMsg& m);  // Instantiate, Instantiated
void write(std::vector<std::uint8_t>& b, MsgType type, const ViewMsg& m);  // Destroy, Destroyed
void write(std::vector<std::uint8_t>& b, MsgType type, const RpcMsg& m);   // Rpc, RpcCall
void write(std::vector<std::uint8_t>& b, const PoseRecord& m);
void write(std::vector<std::uint8_t>& b, const WelcomeMsg& m);
void write(std::vector<std::uint8_t>& b, MsgType type, const RefusalMsg& m); // Refused, OpFailed, Notice
void write(std::vector<std::uint8_t>& b, const RoomJoinedMsg& m);
void write(std::vector<std::uint8_t>& b, MsgType type, const PlayerMsg& m); // PlayerJoined, NicknameChanged
void write(std::vector<std::uint8_t>& b, const RedirectMsg& m);
void writeBare(std::vector<std::uint8_t>& b, MsgType type); // LeftRoom
// A pose batch is written in place: header first, then records appended by the caller.
void beginPoseBatch(std::vector<std::uint8_t>& b);

} // namespace engine::net
