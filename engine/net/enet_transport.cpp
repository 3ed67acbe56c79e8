// ENet client: one host with one peer; time-outs short enough to notice a lost link within 5 s.
#include "engine/net/enet_transport.hpp"

#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "engine/net/enet/enet_pool.hpp"

namespace engine::net {

// Carries messages over one ENet connection, from open() through repeated poll() calls to a close.
// open() only starts connecting; success, refusal or loss arrives later as an event from poll(),
// and send() fails until then. A plain UDP socket runs beside ENet during connecting to learn
// quickly that nobody listens on the port. The host owns the peer, and a received packet is held
// until the next poll() or close, so a message's bytes must be used or copied before that.
bool splitHostPort(std::string_view address, std::string& host, std::uint16_t& port) {
    // The last colon splits the text: "localhost:7000" gives "localhost" and 7000.
    auto colon = address.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    unsigned value = 0;
    auto digits = address.substr(colon + 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The digits must fill the whole rest, so "localhost:70x" fails, as does port 0. `host` and
    // `port` are written only after this passes.
    if (ec != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 65535) return false;
    host = std::string(address.substr(0, colon));
    port = static_cast<std::uint16_t>(value);
    return true;
}

// The game's ENet runs on its main thread only, so its packets come from the pool too.
EnetTransport::EnetTransport(EnetTransportSettings s) : settings(s) { initialiseEnetWithPool(); }

EnetTransport::~EnetTransport() { close(); }

bool EnetTransport::open(std::string_view address, std::string& error) {
    // Any earlier connection is dropped first, even if the new address then proves unusable.
    close();
    std::string hostName;
    ENetAddress addr;
    if (!splitHostPort(address, hostName, addr.port)) {
        error = "a server address is host:port, not \"" + std::string(address) + "\"";
        return false;
    }
    if (enet_address_set_host(&addr, hostName.c_str()) != 0) {
        error = "cannot resolve \"" + hostName + "\"";
        return false;
    }
    host = enet_host_create(nullptr, 1, channelCount, 0, 0);
    if (!host) {
        error = "cannot create a socket";
        return false;
    }
    host->maximumPacketSize = limits::serverMessage + 64;
    peer = enet_host_connect(host, &addr, channelCount, protocolVersion);
    if (!peer) {
        error = "cannot start a connection";
        close();
        return false;
    }
    // With timeoutMs at 3000, ENet may give up on an unanswered reliable packet from 2000 ms and
    // does so by 3000 ms.
    enet_peer_timeout(peer, 32, settings.timeoutMs * 2 / 3, settings.timeoutMs);
    // The probe is optional: without it a dead port shows up as a time-out. It must not block,
    // because poll() reads it.
    probe = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe >= 0) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(addr.port);
        to.sin_addr.s_addr = addr.host; // ENet keeps it in network order
        const std::uint8_t nothing = 0; // shorter than any ENet header: a server drops it unread
        // Connecting a UDP socket makes the system report an ICMP "port unreachable" on it as
        // ECONNREFUSED.
        if (connect(probe, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
            ::send(probe, &nothing, 1, 0) != 1)
            closeProbe();
    }
    return true;
}

void EnetTransport::closeProbe() {
    if (probe >= 0) ::close(probe);
    probe = -1;
}

bool EnetTransport::probeRefused() {
    if (probe < 0) return false;
    std::uint8_t b;
    // Nothing received yet is an error too, but with another errno, so it does not count as a
    // refusal.
    if (recv(probe, &b, 1, 0) >= 0 || errno != ECONNREFUSED) return false;
    return true;
}

void EnetTransport::closeGracefully(std::uint32_t waitMs) {
    releasePacket();
    if (peer && peer->state == ENET_PEER_STATE_CONNECTED) {
        // A goodbye queued behind the last messages: the server hears them all, then the goodbye.
        enet_peer_disconnect_later(peer, 0);
        ENetEvent ev;
        // Each pass waits at most 10 ms, so waitMs of 25 allows three passes; an event ends a pass
        // early.
        for (std::uint32_t waited = 0; peer && waited < waitMs; waited += 10)
            if (enet_host_service(host, &ev, 10) > 0) {
                // Messages arriving during the goodbye are dropped, but their packets still have
                // to be freed.
                if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
                // Ends the loop and keeps close() from disconnecting a second time.
                if (ev.type == ENET_EVENT_TYPE_DISCONNECT) peer = nullptr;
            }
    }
    close();
}

// Can be called repeatedly, since each handle is cleared once released. The peer goes before the
// host that owns its memory.
void EnetTransport::close() {
    releasePacket();
    closeProbe();
    if (peer) {
        // What was queued goes out with the goodbye; a goodbye never acknowledged is fine: the server's
        // time-out covers it.
        if (host) enet_host_flush(host);
        enet_peer_disconnect_now(peer, 0);
        peer = nullptr;
    }
    if (host) {
        enet_host_flush(host);
        enet_host_destroy(host);
        host = nullptr;
    }
}

bool EnetTransport::send(Channel channel, std::span<const std::uint8_t> m) {
    if (!peer || peer->state != ENET_PEER_STATE_CONNECTED) return false;
    enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* p = enet_packet_create(m.data(), m.size(), flags);
    if (!p) return false;
    // ENet takes over the packet only when queuing succeeds; otherwise it must be destroyed here.
    // True means queued, not delivered.
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), p) != 0) {
        enet_packet_destroy(p);
        return false;
    }
    return true;
}

void EnetTransport::releasePacket() {
    if (held) enet_packet_destroy(held);
    held = nullptr;
}

// Gives at most one event per call, so callers repeat it until it returns false.
bool EnetTransport::poll(Event& event) {
    releasePacket();
    if (!host) return false;
    if (probeRefused()) {
        // With the host gone, the next poll() returns false, so a refusal is reported once.
        close();
        event = {EventKind::Refused, Channel::Reliable, {}};
        return true;
    }
    ENetEvent ev;
    while (enet_host_service(host, &ev, 0) > 0) {
        switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // Only once connected: a throttle command sent while connecting upsets the handshake.
            enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
            closeProbe();
            event = {EventKind::Connected, Channel::Reliable, {}};
            return true;
        case ENET_EVENT_TYPE_DISCONNECT:
            // ENet has already reset the peer; the host stays until close() or the next open().
            peer = nullptr;
            event = {EventKind::Disconnected, Channel::Reliable, {}};
            return true;
        case ENET_EVENT_TYPE_RECEIVE:
            // Kept alive because the event's span points into the packet's data without copying
            // it.
            held = ev.packet;
            event = {EventKind::Message, static_cast<Channel>(ev.channelID),
                     std::span<const std::uint8_t>(ev.packet->data, ev.packet->dataLength)};
            return true;
        default: break;
        }
    }
    return false;
}

void EnetTransport::flush() {
    if (host) enet_host_flush(host);
}

} // namespace engine::net
