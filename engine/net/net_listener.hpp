// The service's callbacks; a component that wants them derives from this and registers with the client.
#pragma once

#include <string_view>

#include "engine/net/net_types.hpp"

namespace engine::net {

// Every callback comes on the main thread, from the client's once-a-frame poll.
class NetListener {
public:
    virtual ~NetListener() = default;
    virtual void onConnectedToMaster() {}
    virtual void onCreatedRoom() {}
    virtual void onCreateRoomFailed(NetError /*code*/, std::string_view /*message*/) {}
    virtual void onJoinedRoom() {}
    virtual void onJoinRoomFailed(NetError /*code*/, std::string_view /*message*/) {}
    virtual void onLeftRoom() {}
    virtual void onDisconnected(DisconnectCause /*cause*/) {}
    virtual void onPlayerEnteredRoom(const NetPlayer&) {}
    // Gone for good: left, or inactive past the seat's time.
    virtual void onPlayerLeftRoom(const NetPlayer&) {}
    virtual void onPlayerInactive(const NetPlayer&) {}
    virtual void onPlayerReturned(const NetPlayer&) {}
    virtual void onMasterClientSwitched(const NetPlayer& /*newMaster*/) {}
    // This client's link dropped; it is trying to get back into its room.
    virtual void onConnectionLost() {}
    // Back in the room with the same actor number, copies and seat.
    virtual void onReconnected() {}
    // The server refused a call or a room change (not the master, not the owner, a limit).
    virtual void onServerNotice(NetError /*code*/, std::string_view /*message*/) {}
};

} // namespace engine::net
