// The run's client through the runtime's services.
#include "game/shared/net_access.hpp"

#include "engine/core/runtime.hpp"
#include "engine/net/net_client.hpp"

namespace game {

// Each helper asks the runtime for the client anew and stores nothing; without one, the room query
// gives null and the two registration calls do nothing.
engine::net::NetClient* netClient(const engine::Runtime& runtime) {
    return runtime.service<engine::net::NetClient>();
}

const engine::net::NetRoomInfo* currentRoom(const engine::Runtime& runtime) {
    const engine::net::NetClient* client = netClient(runtime);
    return client ? client->currentRoom() : nullptr;
}

// The client gets the listener's address, so pair this with stopListeningToNet before the listener
// is destroyed.
void listenToNet(const engine::Runtime& runtime, engine::net::NetListener& listener) {
    if (engine::net::NetClient* client = netClient(runtime)) client->addListener(&listener);
}

void stopListeningToNet(const engine::Runtime& runtime, engine::net::NetListener& listener) {
    if (engine::net::NetClient* client = netClient(runtime)) client->removeListener(&listener);
}

} // namespace game
