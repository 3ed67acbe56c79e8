// EmbeddedRoomServer: binding on demand, the passes between frames, and the addresses to tell friends.
#include "server/host/embedded_room_server.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <chrono>

#include "engine/core/log.hpp"

namespace kestrune::server {

namespace {

// Runs a room server inside the game process, driven by the frame loop. start() opens the sockets,
// creates a directory that names this server's loopback address, and only then stores the host;
// from there each frame's two passes feed it the steady clock's time. Until start() succeeds the
// host is null, passes do nothing and port() reports the configured port.
std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::vector<std::string> localNetworkAddresses() {
    std::vector<std::string> found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return found;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs() may list an interface without an address, so the pointer is tested before
        // its family is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) found.emplace_back(text);
    }
    freeifaddrs(list);
    return found;
}

EmbeddedRoomServer::EmbeddedRoomServer(engine::Runtime& runtime, EmbeddedServerSettings s)
    : rt(runtime), settings(std::move(s)) {}

// The goodbyes get up to 200 ms. The members then go in reverse order of declaration, the host
// before the directory it refers to.
EmbeddedRoomServer::~EmbeddedRoomServer() {
    if (host) host->close(200);
}

bool EmbeddedRoomServer::start(std::string& error) {
    if (host) return true;
    EnetServerSettings net;
    net.bind = settings.bind;
    net.port = settings.port;
    // More than 4000 peers would need a second socket on the same port, which cannot bind with
    // sharing off.
    net.maxPeers = settings.maxPeers;
    net.socketBufferBytes = 1 << 20;
    net.sharePort = false;
    // Kept local until everything has worked, so a failed open leaves running() false and start()
    // can be called again.
    auto made = std::make_unique<RoomHost>(net);
    if (!made->open(error)) return false;
    // Made after open(), because with port 0 the system picks the number and only then is it
    // known.
    directory = std::make_unique<engine::net::LocalDirectory>("127.0.0.1:" + std::to_string(made->port()));
    engine::Log* log = &rt.log();
    made->serve(settings.rooms, *directory, [log](std::string_view line) {
        log->info("room server: " + std::string(line));
    });
    host = std::move(made);
    rt.log().info("room server: hosting on UDP port " + std::to_string(host->port()));
    return true;
}

std::uint16_t EmbeddedRoomServer::port() const {
    return host ? host->port() : settings.port;
}

std::vector<std::string> EmbeddedRoomServer::shareAddresses() const {
    std::vector<std::string> out;
    const std::string at = ":" + std::to_string(port());
    if (settings.bind != "0.0.0.0") return {settings.bind + at}; // bound to one address: that one only
    for (const std::string& a : localNetworkAddresses()) out.push_back(a + at);
    return out;
}

std::string EmbeddedRoomServer::localAddress() const {
    const bool everywhere = settings.bind == "0.0.0.0";
    return (everywhere ? std::string("127.0.0.1") : settings.bind) + ":" + std::to_string(port());
}

void EmbeddedRoomServer::pass() {
    if (host) host->pass(steadyMs());
}

} // namespace kestrune::server
