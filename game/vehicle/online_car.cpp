// A car's network view and whether it belongs to this client.
#include "game/vehicle/online_car.hpp"

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/net/net_client.hpp"
#include "engine/net/network_view.hpp"
#include "engine/store/profile.hpp"
#include "game/shared/net_access.hpp"
#include "game/shared/player_name.hpp"

namespace game {

// Ownership is read from the network view on the car's root; the room name comes from the net
// client first, with the profile as fallback.
engine::net::NetworkView* networkViewOf(const engine::Object& car) {
    return car.getComponent<engine::net::NetworkView>();
}

bool isRemoteCopy(const engine::Object& car) {
    const engine::net::NetworkView* view = networkViewOf(car);
    // False does not prove ownership: a view with no client, a zero viewId or a scene view fails
    // here too, whatever isMine says.
    return view && view->netClient() && view->viewId != 0 && !view->isSceneView() && !view->isMine();
}

std::string roomNickname(const engine::Runtime& runtime) {
    const engine::net::NetClient* client = netClient(runtime);
    if (client && !client->nickName().empty()) return client->nickName();
    return displayName(runtime.service<engine::Profile>());
}

} // namespace game
