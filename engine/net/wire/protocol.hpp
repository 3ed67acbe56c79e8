// The wire protocol between clients and the room server: version, channels, message kinds, limits.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::net {

// Bumped on any change that an older peer would read wrongly; a mismatch is refused at hello.
inline constexpr std::uint16_t protocolVersion = 1;

// ENet channels: control, remote calls and copies go reliably and in order; poses are unreliable and
// sequenced (a late pose is dropped rather than delivered after a newer one).
enum class Channel : std::uint8_t { Reliable = 0, Pose = 1 };
inline constexpr std::size_t channelCount = 2;

enum class MsgType : std::uint8_t {
    // client -> server
    Hello = 1,
    CreateRoom = 2,
    JoinRoom = 3,
    RejoinRoom = 4,
    LeaveRoom = 5,
    SetNickname = 6,
    SetRoomFlags = 7,
    SetMaster = 8,
    LoadScene = 9,
    Instantiate = 10,
    Destroy = 11,
    Rpc = 12,
    Pose = 13,
    // server -> client
    Welcome = 64,
    Refused = 65,
    RoomJoined = 66,
    OpFailed = 67,
    PlayerJoined = 68,
    PlayerInactive = 69,
    PlayerReturned = 70,
    PlayerLeft = 71,
    NicknameChanged = 72,
    MasterChanged = 73,
    RoomFlags = 74,
    SceneLoaded = 75,
    Instantiated = 76,
    Destroyed = 77,
    RpcCall = 78,
    PoseBatch = 79,
    Redirect = 80,
    LeftRoom = 81,
    Notice = 82,
};

// Why an operation or a connection was refused; the text that comes with it is for people.
enum class NetError : std::uint16_t {
    None = 0,
    ProtocolMismatch = 1,
    GameVersionMismatch = 2,
    RoomExists = 3,
    RoomNotFound = 4,
    RoomFull = 5,
    RoomClosed = 6,
    NotMaster = 7,
    NotOwner = 8,
    RateLimited = 9,
    TooMany = 10,
    Malformed = 11,
    ServerFull = 12,
    NotInRoom = 13,
    AlreadyInRoom = 14,
    BadName = 15,
    RejoinRefused = 16,
    TimedOut = 17,
    Unreachable = 18,
    DirectoryDown = 19,
};
std::string_view errorName(NetError e);

enum class RpcTarget : std::uint8_t { All = 0, Others = 1, MasterClient = 2 };

// Which request an OpFailed answers.
enum class NetOp : std::uint8_t { Hello = 0, CreateRoom = 1, JoinRoom = 2, RejoinRoom = 3, Other = 4 };

namespace room_flag {
inline constexpr std::uint8_t open = 1;
inline constexpr std::uint8_t visible = 2;
} // namespace room_flag

// Bounds every peer is held to; the server refuses or drops what goes past them.
namespace limits {
inline constexpr std::size_t nameLength = 32;     // room names, nicknames, template names, methods (bytes)
inline constexpr std::size_t versionLength = 32;  // game version text (bytes)
inline constexpr std::size_t addressLength = 64;  // host:port of a redirect (bytes)
inline constexpr std::size_t valueBytes = 1024;   // remote-call arguments or creation data, encoded (bytes)
inline constexpr std::size_t valueCount = 16;     // values in one argument list
inline constexpr std::size_t stringValue = 256;   // one string value (bytes)
inline constexpr std::size_t clientMessage = 2048; // largest message a client may send (bytes)
inline constexpr std::size_t serverMessage = 65536; // largest message a server sends (a room's full state)
inline constexpr std::size_t playersPerRoom = 16; // hard cap whatever a room asks for
inline constexpr std::size_t copiesPerActor = 64; // networked copies one actor may own at once
inline constexpr std::uint32_t viewsPerActor = 1000; // view ids of actor a are a*1000+1 .. a*1000+999
inline constexpr std::size_t masterOnlyMethods = 16;
} // namespace limits

// View ids below this belong to objects the scene itself holds (no owner, made by no one).
inline constexpr std::uint32_t firstActorViewId = limits::viewsPerActor;
inline constexpr std::uint32_t ownerOfView(std::uint32_t viewId) { return viewId / limits::viewsPerActor; }

// One streamed pose: 48 bytes on the wire, copied as is.
struct PoseRecord {
    std::uint32_t viewId = 0;
    std::uint32_t time = 0; // the sender's clock, microseconds, wrapping; also orders the poses of a view
    float position[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1}; // quaternion x, y, z, w
    float velocity[3] = {0, 0, 0};    // units per second
};
static_assert(sizeof(PoseRecord) == 48);

// Poses in one batch packet: kept under a typical MTU so a batch never fragments.
inline constexpr std::size_t posesPerBatch = 24;

} // namespace engine::net
