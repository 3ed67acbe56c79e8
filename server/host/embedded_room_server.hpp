// EmbeddedRoomServer: the room server a game hosts inside itself, on its main thread between frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/net/room/room_directory.hpp"
#include "engine/net/room_hosting.hpp"
#include "server/host/room_host.hpp"

namespace kestrune::server {

struct EmbeddedServerSettings {
    std::string bind = "0.0.0.0"; // every address, so that friends on the network reach it
    std::uint16_t port = 7777;    // kestrune-server's own default, so a friend's game finds it the same way
    std::size_t maxPeers = 64;    // a few rooms of friends
    engine::net::RoomServiceSettings rooms;
};

// A frame system: each frame begins and ends with a pass over the sockets, so the host's own client and
// its friends are served at the frame rate. ENet's allocator is single-threaded, hence no thread of its own.
class EmbeddedRoomServer : public engine::net::RoomHosting, public engine::FrameSystem {
public:
    explicit EmbeddedRoomServer(engine::Runtime& runtime, EmbeddedServerSettings settings = {});
    ~EmbeddedRoomServer() override;

    bool start(std::string& error) override;
    bool running() const override { return host != nullptr; }
    std::uint16_t port() const override;
    std::vector<std::string> shareAddresses() const override;
    std::string localAddress() const override;

    void beginFrame(engine::Runtime&) override { pass(); }
    void endFrame(engine::Runtime&) override { pass(); }

private:
    void pass();
    engine::Runtime& rt;
    EmbeddedServerSettings settings;
    std::unique_ptr<engine::net::LocalDirectory> directory;
    std::unique_ptr<RoomHost> host;
};

// This machine's IPv4 addresses other than loopback, of the interfaces that are up.
std::vector<std::string> localNetworkAddresses();

} // namespace kestrune::server
