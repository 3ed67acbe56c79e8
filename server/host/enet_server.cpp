// Sockets shared through SO_REUSEPORT (an ENet host holds at most 4095 peers), peer set-up, I/O.
#include "server/host/enet_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <enet/time.h>

#include <cstring>

namespace kestrune::server {

using namespace engine::net;

namespace {

constexpr std::size_t peersPerHost = 4000;
constexpr std::size_t maxSlots = 0xFFFF; // the slot plus one fits the low 16 bits of a peer id

void setBuffer(int fd, int option, int forced, int bytes) {
    // The forced form passes the system's cap when we may; otherwise take what the cap allows.
    if (setsockopt(fd, SOL_SOCKET, forced, &bytes, sizeof bytes) != 0)
        setsockopt(fd, SOL_SOCKET, option, &bytes, sizeof bytes);
}

bool portIsFree(const ENetAddress& address, std::string& error) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true; // nothing to learn; the real sockets will say what is wrong
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(address.port);
    sin.sin_addr.s_addr = address.host;
    bool free = bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0;
    if (!free) {
        char ip[INET_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET, &sin.sin_addr, ip, sizeof ip);
        error = std::string("cannot bind ") + ip + ":" + std::to_string(address.port) + ": " + std::strerror(errno);
    }
    close(fd);
    return free;
}

} // namespace

EnetServer::EnetServer(EnetServerSettings s) : settings(std::move(s)) {}

EnetServer::~EnetServer() {
    for (ENetHost* h : hosts) enet_host_destroy(h);
}

bool EnetServer::open(std::string& error) {
    if (settings.maxPeers > maxSlots) {
        error = "at most " + std::to_string(maxSlots) + " peers per server process";
        return false;
    }
    std::size_t count = (settings.maxPeers + peersPerHost - 1) / peersPerHost;
    if (count == 0) count = 1;
    ENetAddress address;
    if (enet_address_set_host_ip(&address, settings.bind.c_str()) != 0) {
        error = "not an IPv4 address: " + settings.bind;
        return false;
    }
    address.port = settings.port;
    // The sockets share their port through SO_REUSEPORT, which would as gladly let a second server on
    // the same port take half of every client's datagrams: a plain socket finds the port taken first.
    if (address.port != 0 && !portIsFree(address, error)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t n = std::min(peersPerHost, settings.maxPeers - i * peersPerHost);
        ENetHost* h = enet_host_create(nullptr, n, channelCount, 0, 0);
        if (!h) {
            error = "cannot create a socket";
            return false;
        }
        hosts.push_back(h);
        slotPeers.resize(slotPeers.size() + n, nullptr);
        slotIds.resize(slotPeers.size(), 0);
        int fd = static_cast<int>(h->socket);
        int one = 1;
        if (settings.sharePort) {
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
            setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
        }
        sockaddr_in sin{};
        sin.sin_family = AF_INET;
        sin.sin_port = htons(address.port);
        sin.sin_addr.s_addr = address.host;
        if (bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0) {
            error = "cannot bind " + settings.bind + ":" + std::to_string(address.port) + ": " + std::strerror(errno);
            return false;
        }
        if (address.port == 0) { // the first socket chose the port; the others share it
            socklen_t len = sizeof sin;
            getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len);
            address.port = ntohs(sin.sin_port);
            settings.port = address.port;
        }
        h->address = address;
        setBuffer(fd, SO_RCVBUF, SO_RCVBUFFORCE, settings.socketBufferBytes);
        setBuffer(fd, SO_SNDBUF, SO_SNDBUFFORCE, settings.socketBufferBytes);
        // ENet would reassemble fragments up to 32 MB; nothing a client may send comes near that.
        h->maximumPacketSize = limits::clientMessage + 64;
        h->maximumWaitingData = 64 * 1024;
    }
    return true;
}

void EnetServer::serviceOnce(std::int64_t nowMs) {
    ENetEvent ev;
    for (ENetHost* h : hosts) {
        // A service call scans every peer slot twice around taking in up to 256 datagrams; the events
        // it queued are then taken without further scans. Another call only while more may wait: after
        // a full 256, or a connect or disconnect, which ENet returns before reading the rest. Bounded,
        // so that a flood on one socket cannot keep pose batches and time-outs waiting.
        for (int round = 0; round < 16; ++round) {
            enet_uint32 before = h->totalReceivedPackets;
            bool again = false;
            if (enet_host_service(h, &ev, 0) > 0) {
                again = ev.type == ENET_EVENT_TYPE_CONNECT || ev.type == ENET_EVENT_TYPE_DISCONNECT;
                handle(ev, nowMs);
            }
            while (enet_host_check_events(h, &ev) > 0) handle(ev, nowMs);
            if (!again && h->totalReceivedPackets - before < 256) break;
        }
    }
}

void EnetServer::handle(ENetEvent& ev, std::int64_t nowMs) {
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        std::size_t slot = 0;
        for (ENetHost* h : hosts) {
            if (ev.peer->host == h) break;
            slot += h->peerCount;
        }
        slot += static_cast<std::size_t>(ev.peer - ev.peer->host->peers);
        PeerId id = ((slotIds[slot] >> 16) + 1) << 16 | static_cast<PeerId>(slot + 1);
        slotIds[slot] = id;
        slotPeers[slot] = ev.peer;
        ++connected;
        ev.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        // Never throttle the poses away: drops come from the network or from nowhere.
        enet_peer_throttle_configure(ev.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
        enet_peer_timeout(ev.peer, 32, settings.peerTimeoutMs * 2 / 3, settings.peerTimeoutMs);
        if (service) service->peerConnected(id);
        break;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
        auto id = static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(ev.peer->data));
        if (id && service && ev.channelID < channelCount)
            service->receive(id, static_cast<Channel>(ev.channelID),
                             std::span<const std::uint8_t>(ev.packet->data, ev.packet->dataLength), nowMs);
        enet_packet_destroy(ev.packet);
        break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
        auto id = static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(ev.peer->data));
        ev.peer->data = nullptr;
        if (id && find(id)) {
            forget(id);
            if (service) service->peerDisconnected(id, nowMs);
        }
        break;
    }
    default: break;
    }
}

void EnetServer::flush() {
    for (ENetHost* h : hosts) enet_host_flush(h);
}

std::vector<int> EnetServer::descriptors() const {
    std::vector<int> fds;
    for (ENetHost* h : hosts) fds.push_back(static_cast<int>(h->socket));
    return fds;
}

ENetPeer* EnetServer::find(PeerId id) const {
    std::size_t slot = (id & 0xFFFF) - 1;
    return slot < slotIds.size() && slotIds[slot] == id ? slotPeers[slot] : nullptr;
}

void EnetServer::forget(PeerId id) {
    std::size_t slot = (id & 0xFFFF) - 1;
    slotPeers[slot] = nullptr; // the id stays, so that the next connection counts on from it
    --connected;
}

void EnetServer::send(PeerId peer, Channel channel, std::span<const std::uint8_t> m) {
    ENetPeer* to = find(peer);
    if (!to) return;
    // Poses carry no acknowledgement, so ENet would ping the peer every ping interval in a datagram
    // of its own; a ping that falls due soon rides along with the pose batch instead.
    if (channel == Channel::Pose && enet_list_empty(&to->sentReliableCommands) &&
        enet_list_empty(&to->outgoingCommands) &&
        ENET_TIME_DIFFERENCE(to->host->serviceTime, to->lastReceiveTime) >= to->pingInterval * 3 / 4)
        enet_peer_ping(to);
    enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(m.data(), m.size(), flags);
    if (packet && enet_peer_send(to, static_cast<enet_uint8>(channel), packet) != 0) enet_packet_destroy(packet);
}

void EnetServer::drop(PeerId peer) {
    ENetPeer* to = find(peer);
    if (!to) return;
    to->data = nullptr;
    enet_peer_disconnect_later(to, 0);
    forget(peer);
}

void EnetServer::closeAll(int waitMs) {
    for (std::size_t slot = 0; slot < slotPeers.size(); ++slot) {
        if (ENetPeer* peer = slotPeers[slot]) {
            peer->data = nullptr;
            enet_peer_disconnect(peer, 0);
            forget(slotIds[slot]);
        }
    }
    ENetEvent ev;
    for (int waited = 0; waited < waitMs; waited += 10) {
        bool any = false;
        for (ENetHost* h : hosts) {
            while (enet_host_service(h, &ev, 0) > 0)
                if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
            for (std::size_t i = 0; i < h->peerCount; ++i)
                if (h->peers[i].state != ENET_PEER_STATE_DISCONNECTED) any = true;
        }
        if (!any) break;
        usleep(10000);
    }
}

} // namespace kestrune::server
