// The view's identity, registration with the client, and its table of remote-call handlers.
#include "engine/net/network_view.hpp"

#include "engine/core/runtime.hpp"
#include "engine/net/net_client.hpp"

namespace engine::net {

// False without a client, so a view that is not connected belongs to nobody here. The test for
// owner 0 keeps an unowned view from matching a local actor number that is 0 as well.
bool NetworkView::isMine() const {
    if (!client) return false;
    if (isSceneView()) return client->isMasterClient();
    return ownerActor != 0 && ownerActor == client->localActorNumber();
}

// Gives 0 when a scene view has no client or the client is in no room.
int NetworkView::controllerActor() const {
    if (isSceneView()) return client && client->currentRoom() ? client->currentRoom()->masterClientId : 0;
    return ownerActor;
}

// Replacing in place keeps each name in the table once, which dispatch relies on, since it stops
// at the first match.
void NetworkView::onRpc(std::string method, RpcHandler handler) {
    for (auto& [name, h] : handlers)
        if (name == method) {
            h = std::move(handler);
            return;
        }
    handlers.emplace_back(std::move(method), std::move(handler));
}

void NetworkView::removeRpc(std::string_view method) {
    std::erase_if(handlers, [&](auto& p) { return p.first == method; });
}

void NetworkView::rpc(std::string_view method, RpcTarget target, const NetValues& args) {
    if (client) {
        client->rpc(*this, method, target, args);
        return;
    }
    // No service at all: a call to everyone still reaches this client, as the sender is included.
    if (target == RpcTarget::All) dispatch(method, RpcInfo{0}, args);
}

// Runs the handler inside this call; false means that no handler has the name.
bool NetworkView::dispatch(std::string_view method, const RpcInfo& info, const NetValues& args) {
    for (auto& [name, h] : handlers)
        if (name == method) {
            h(info, args);
            return true;
        }
    return false;
}

void NetworkView::awake() {
    client = runtime().service<NetClient>();
    if (client) client->adoptView(*this);
}

void NetworkView::onDestroy() {
    // The client must hear of the end while the pointer is still set; after detachClient there is
    // nobody to tell.
    if (client) client->viewGone(*this);
    client = nullptr;
}

} // namespace engine::net
