// RoomHost: ENet's set-up, the sockets, and one pass of the room logic over them.
#include "server/host/room_host.hpp"

#include "engine/net/enet/enet_pool.hpp"

namespace kestrune::server {

// Joins the ENet sockets to the room logic and runs both in step. open() comes first, serve() then
// creates the service and attaches it to the sockets, and pass() is called repeatedly after that.
RoomHost::RoomHost(EnetServerSettings net) : sockets(std::move(net)) {}

RoomHost::~RoomHost() = default;

bool RoomHost::open(std::string& error) {
    if (!engine::net::initialiseEnetWithPool()) {
        error = "cannot initialise ENet";
        return false;
    }
    return sockets.open(error);
}

void RoomHost::serve(engine::net::RoomServiceSettings rooms, engine::net::RoomDirectory& directory,
                     engine::net::RoomService::LogFn log) {
    service = std::make_unique<engine::net::RoomService>(std::move(rooms), sockets, directory, std::move(log));
    sockets.attach(*service);
}

// Input is taken in before the tick and the flush comes last, so answers and due batches leave in
// the same pass.
void RoomHost::pass(std::int64_t nowMs) {
    sockets.serviceOnce(nowMs);
    if (service) service->tick(nowMs);
    sockets.flush();
}

void RoomHost::close(int waitMs) {
    sockets.closeAll(waitMs);
}

} // namespace kestrune::server
