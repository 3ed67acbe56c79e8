// Puts the multiplayer client into a runtime: the transport its address asks for, the frame system,
// and the service entry that components find it by.
#pragma once

#include <memory>

#include "engine/net/local_service.hpp"
#include "engine/net/net_client.hpp"
#include "engine/net/net_frame_system.hpp"

namespace engine::net {

// The server address that selects the in-process service instead of ENet.
inline constexpr std::string_view localServiceAddress = "local";

class NetModule {
public:
    // `rooms` are the settings of the in-process service, when the address chooses it.
    NetModule(engine::Runtime& runtime, NetClientSettings settings, RoomServiceSettings rooms = {});
    ~NetModule();
    NetModule(const NetModule&) = delete;
    NetModule& operator=(const NetModule&) = delete;
    NetClient& client() { return *netClient; }
    // The in-process service, when the address chose it.
    LocalService* localService() { return local.get(); }

private:
    engine::Runtime& rt;
    std::unique_ptr<LocalService> local;
    std::unique_ptr<NetClient> netClient;
    std::unique_ptr<NetFrameSystem> system;
};

} // namespace engine::net
