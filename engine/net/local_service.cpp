// Queues between in-process clients and the shared room logic.
#include "engine/net/local_service.hpp"

#include <chrono>

namespace engine::net {

namespace {
std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

// An empty clockMs falls back to the steady clock. The service gets *this as its output, so what
// the rooms send to a peer comes back through send and drop.
LocalService::LocalService(RoomServiceSettings settings, std::function<std::int64_t()> clockMs)
    : clock(clockMs ? std::move(clockMs) : std::function<std::int64_t()>(steadyMs)),
      service(std::move(settings), *this, directory) {}

// With a null service, the later close, send and poll of a transport that is still linked skip the
// rooms.
LocalService::~LocalService() {
    for (auto& [id, t] : links) t->service = nullptr;
}

std::unique_ptr<NetTransport> LocalService::makeTransport() { return std::make_unique<LocalTransport>(*this); }

// Ids start at 1, which leaves 0 free to mean "no link" in a transport. The entry is made before
// the rooms hear of the peer, so a message they send during that call finds its queue.
PeerId LocalService::attach(LocalTransport& t) {
    PeerId id = nextId++;
    links[id] = &t;
    service.peerConnected(id);
    return id;
}

void LocalService::detach(PeerId peer) {
    // A link no longer listed is not reported, so the rooms hear of a lost peer once.
    if (links.erase(peer)) service.peerDisconnected(peer, clock());
}

void LocalService::cutLink(PeerId peer) {
    auto it = links.find(peer);
    if (it == links.end()) return;
    LocalTransport* t = it->second;
    // This erases the entry `it` points to, so t had to be read first.
    detach(peer);
    t->id = 0;
    t->push(NetTransport::EventKind::Disconnected, Channel::Reliable, {});
}

void LocalService::send(PeerId peer, Channel channel, std::span<const std::uint8_t> message) {
    auto it = links.find(peer);
    if (it != links.end()) it->second->push(NetTransport::EventKind::Message, channel, message);
}

// Unlike cutLink, this reports nothing back to the rooms. Messages queued earlier are still read
// before the Disconnected.
void LocalService::drop(PeerId peer) {
    auto it = links.find(peer);
    if (it == links.end()) return;
    LocalTransport* t = it->second;
    links.erase(it); // the room logic forgot the peer already
    t->id = 0;
    t->push(NetTransport::EventKind::Disconnected, Channel::Reliable, {});
}

LocalTransport::~LocalTransport() { close(); }

bool LocalTransport::open(std::string_view, std::string& error) {
    close();
    if (!service || !service->reachable) {
        error = service ? "the in-process service cannot be reached" : "the in-process service has ended";
        return false;
    }
    id = service->attach(*this);
    push(EventKind::Connected, Channel::Reliable, {});
    return true;
}

void LocalTransport::close() {
    if (service && id) service->detach(id);
    id = 0;
    written = readCount = readHead = 0;
}

bool LocalTransport::send(Channel channel, std::span<const std::uint8_t> message) {
    if (!service || !id) return false;
    service->service.receive(id, channel, message, service->clock());
    return true;
}

void LocalTransport::push(EventKind kind, Channel channel, std::span<const std::uint8_t> bytes) {
    if (written == writing.size()) writing.emplace_back();
    Packet& p = writing[written++];
    p.kind = kind;
    p.channel = channel;
    p.bytes.assign(bytes.begin(), bytes.end());
}

bool LocalTransport::poll(Event& event) {
    if (service) service->service.tick(service->clock());
    // The lists swap once the reading one is used up, which keeps the order. With 3 packets
    // written, readCount becomes 3 and written 0; a push made while those are handled goes to the
    // other list and comes fourth.
    if (readHead == readCount) {
        if (written == 0) return false;
        std::swap(reading, writing);
        readCount = written;
        readHead = 0;
        written = 0;
    }
    Packet& p = reading[readHead++];
    event = {p.kind, p.channel, p.bytes};
    return true;
}

} // namespace engine::net
