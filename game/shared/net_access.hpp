// The multiplayer service as components reach it: the run's client, if the run has one, and the
// registration of a component's callbacks from its creation to its end.
#pragma once

namespace engine {
class Runtime;
namespace net {
class NetClient;
class NetListener;
struct NetRoomInfo;
} // namespace net
} // namespace engine

namespace game {

// Null in a run without online play (tests, the simulator): every online branch then stays off.
engine::net::NetClient* netClient(const engine::Runtime& runtime);
// The current room, or null outside one.
const engine::net::NetRoomInfo* currentRoom(const engine::Runtime& runtime);

// Looked up at each call, so that a component that outlives the service (at shutdown) never reaches it.
void listenToNet(const engine::Runtime& runtime, engine::net::NetListener& listener);
void stopListeningToNet(const engine::Runtime& runtime, engine::net::NetListener& listener);

} // namespace game
