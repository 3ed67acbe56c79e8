// The client's wiring into the runtime.
#include "engine/net/net_module.hpp"

#include "engine/net/enet_transport.hpp"

namespace engine::net {

// Chooses the transport by server address, builds the client on it and registers it with the
// runtime for frame calls and lookup.
NetModule::NetModule(engine::Runtime& runtime, NetClientSettings settings, RoomServiceSettings rooms) : rt(runtime) {
    NetClient::TransportFactory transports;
    if (settings.serverAddress == localServiceAddress) {
        local = std::make_unique<LocalService>(std::move(rooms));
        transports = [svc = local.get()] { return svc->makeTransport(); };
    } else {
        transports = [] { return std::make_unique<EnetTransport>(); };
    }
    netClient = std::make_unique<NetClient>(std::move(settings), std::move(transports));
    netClient->attach(&rt);
    system = std::make_unique<NetFrameSystem>(*netClient);
    rt.addFrameSystem(*system);
    rt.provide<NetClient>(netClient.get());
}

// Unregisters before the members go. They are destroyed in reverse order, so the client goes
// before the local service its transport factory points to.
NetModule::~NetModule() {
    rt.removeFrameSystem(*system);
    rt.provide<NetClient>(nullptr);
}

} // namespace engine::net
