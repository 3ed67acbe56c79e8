// Clients of a real kestrune-server on loopback.
#pragma once

#include "server_process.hpp"
#include "tests/engine/net/net_rig.hpp"

#include "engine/net/enet_transport.hpp"
#include "engine/net/wire/messages.hpp"

namespace kestrune_test {

// Puts game clients of the test process in rooms of a kestrune-server child process, and builds
// raw wire messages for peers that bypass the client. A test starts the server first, since add()
// reads its address unless one is given; create() and join() then connect a client and wait until
// it is in the room. Waiting goes through pump(), which hands all the clients to pumpUntil, not
// just the one being waited for.
struct Loopback : ::testing::Test {
    std::unique_ptr<ServerProcess> server;
    std::vector<std::unique_ptr<GameClient>> clients;

    void startServer(std::vector<std::string> args = {}, std::uint16_t port = 0) {
        server = std::make_unique<ServerProcess>(args, port);
        ASSERT_TRUE(server->running()) << "kestrune-server did not start";
    }
    GameClient& add(std::string nick, NetClientSettings s = {}, std::string address = "") {
        s.serverAddress = address.empty() ? server->address() : address;
        // Held by pointer, so the reference returned here stays good when the vector grows;
        // clearing the vector ends it.
        clients.push_back(std::make_unique<GameClient>(
            s, [] { return std::make_unique<engine::net::EnetTransport>(); }, nick));
        return *clients.back();
    }
    std::vector<GameClient*> all() {
        std::vector<GameClient*> r;
        for (auto& c : clients) r.push_back(c.get());
        return r;
    }
    bool pump(std::function<bool()> done, double s = 5.0) { return pumpUntil(all(), done, s); }
    void connect(GameClient& c) {
        c.client.connectUsingSettings();
        ASSERT_TRUE(pump([&] { return c.client.isConnected(); })) << c.client.lastMessage();
    }
    void create(GameClient& c, std::string name, int max = 4) {
        connect(c);
        c.client.createRoom(name, {max, true, true});
        ASSERT_TRUE(pump([&] { return c.client.inRoom(); }));
    }
    void join(GameClient& c, std::string name) {
        connect(c);
        c.client.joinRoom(name);
        ASSERT_TRUE(pump([&] { return c.client.inRoom(); })) << "join of " << name << " failed";
    }
    // A room of n clients over loopback.
    void room(int n, std::string name = "123456") {
        for (int i = 0; i < n; ++i) add(std::string(1, 'p').append(std::to_string(i + 1)));
        create(*clients[0], name);
        // One after another, each waiting for its own join, so that actor numbers follow the
        // index: clients[2] becomes actor 3.
        for (int i = 1; i < n; ++i) join(*clients[i], name);
        // A joiner can be in the room before the creator has heard of it, so the creator's own
        // count is awaited too.
        ASSERT_TRUE(pump([&] { return clients[0]->client.currentRoom()->playerCount() == n; }));
    }
};

// Wire messages for the raw peer.
inline std::vector<std::uint8_t> helloBytes(std::uint16_t protocol = engine::net::protocolVersion,
                                            std::string version = "1") {
    std::vector<std::uint8_t> b;
    engine::net::write(b, engine::net::HelloMsg{protocol, version, "raw"});
    return b;
}
inline std::vector<std::uint8_t> joinBytes(std::string room) {
    std::vector<std::uint8_t> b;
    engine::net::write(b, engine::net::JoinRoomMsg{room});
    return b;
}
// The next message of a kind, skipping others.
inline bool nextOf(RawPeer& p, engine::net::MsgType t, std::vector<std::uint8_t>& out, double s = 3.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(s);
    // A message of another kind is consumed and lost, so kinds must be asked for in the order they
    // arrive. The first byte of a message is its type.
    while (std::chrono::steady_clock::now() < end)
        if (p.next(out, 0.1) && !out.empty() && out[0] == static_cast<std::uint8_t>(t)) return true;
    return false;
}

} // namespace kestrune_test
