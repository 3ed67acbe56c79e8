// Faults the room server must live through: game clients killed mid-room, and links that lose 10 % and
// 30 % of their packets. Each run prints what held.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/faults/namespace_link.hpp"
#include "tests/server/loopback_fixture.hpp"

using namespace kestrune_test;
using namespace engine::net;

namespace {

// A game client in a process of its own, so that it can be killed like a real one.
int spawnClient(const std::string& address, const std::string& room) {
    // The child sends one byte through this pipe once it has made its Car, and the parent blocks
    // on it, so the pid is returned only after the child has gone through its setup.
    int ready[2];
    if (pipe(ready) != 0) return -1;
    int pid = fork();
    if (pid == 0) {
        close(ready[0]);
        NetClientSettings s;
        s.serverAddress = address;
        GameClient c(s, [] { return std::make_unique<EnetTransport>(); }, "doomed");
        c.client.connectUsingSettings();
        pumpUntil({&c}, [&] { return c.client.isConnected(); }, 5.0);
        c.client.joinRoom(room);
        pumpUntil({&c}, [&] { return c.client.inRoom(); }, 5.0);
        c.client.instantiate("Car", {}, glm::quat(1, 0, 0, 0));
        (void)!write(ready[1], "r", 1);
        // The child must never return from here, or it would carry on with the parent's test in a
        // second process. It pumps until the test kills it.
        for (;;) pumpFor({&c}, 1.0);
    }
    // With the parent's copy of the write end closed, the child holds the only one; if it dies
    // before reporting, the read ends instead of blocking forever.
    close(ready[1]);
    char b;
    (void)!read(ready[0], &b, 1);
    close(ready[0]);
    return pid;
}

} // namespace

TEST_F(Loopback, KilledClientsLeaveNoStuckRoom) {
    startServer({"--player-ttl", "2"});
    room(2, "310000");
    int a = spawnClient(server->address(), "310000");
    int b = spawnClient(server->address(), "310000");
    // Four players are the two fixture clients and the two spawned ones. Only the spawned ones
    // make a Car, so two cars now must become none later.
    ASSERT_TRUE(pump([&] { return clients[0]->client.currentRoom()->playerCount() == 4 && clients[0]->cars().size() == 2; }));
    // SIGKILL cannot be caught, so the clients get no chance to say goodbye and the server has to
    // notice the silence itself.
    kill(a, SIGKILL);
    kill(b, SIGKILL);
    // Waiting reaps both children and makes sure they are gone before the clock below starts.
    waitpid(a, nullptr, 0);
    waitpid(b, nullptr, 0);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(pump([&] { return clients[0]->recorder.has("inactive 3") && clients[0]->recorder.has("inactive 4"); }, 8.0));
    double seen = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(pump([&] { return clients[0]->cars().empty() && clients[1]->cars().empty(); }, 6.0));
    // The room goes on for the living, and goes away when they leave.
    NetworkView& v = clients[0]->rt.activeScene()->createObject("m").addComponent<NetworkView>(1);
    int got = 0;
    NetworkView& w = clients[1]->rt.activeScene()->createObject("m").addComponent<NetworkView>(1);
    w.onRpc("Ping", [&](const RpcInfo&, const NetValues&) { ++got; });
    v.onRpc("Ping", [](const RpcInfo&, const NetValues&) {});
    v.rpc("Ping");
    ASSERT_TRUE(pump([&] { return got == 1; }));
    clients[0]->client.leaveRoom(false);
    clients[1]->client.leaveRoom(false);
    EXPECT_TRUE(pump([&] { return server->logHas("room 310000 removed"); }, 3.0));
    std::printf("fault: 2 of 4 clients killed: seen inactive after %.1f s, their copies gone after the seat's time, "
                "the room served the others and closed when they left\n", seen);
}

TEST_F(Loopback, LossyLinksDeliverReliableCallsInOrderOrDropThePeer) {
    Namespace ns;
    if (!ns.up) GTEST_SKIP() << "needs root and network namespaces (ip netns); the CI runs as root";
    // Setting a loss of 0 also serves as the check that loss rules can be applied at all.
    if (!ns.setLoss(0)) GTEST_SKIP() << "nftables missing: make faults installs it";
    server = std::make_unique<ServerProcess>(std::vector<std::string>{}, 0, ns.address(), ns.prefix());
    ASSERT_TRUE(server->running());
    for (int loss : {10, 30}) {
        clients.clear();
        // Each rate gets a room of its own: 10 gives "320001" and 30 gives "320003".
        room(2, "32000" + std::to_string(loss / 10));
        NetworkView* car = clients[0]->client.instantiate("Car", {}, glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(pump([&] { return clients[1]->car(1) != nullptr; }));
        // Loss starts only after the second client has its copy of the car, so joining and
        // spawning are not exposed to it.
        ASSERT_TRUE(ns.setLoss(loss));
        const int calls = 300;
        int sent = 0;
        pumpUntil(all(), [&] { return clients[1]->calls.size() >= calls || clients[1]->client.state() == ClientState::Disconnected; }, 60.0, [&] {
            // At most five calls go out per step, so 300 need 60 steps. Their arguments run from 0
            // to 299, which lets the receiver's list be checked by index.
            for (int k = 0; k < 5 && sent < calls; ++k, ++sent) car->rpc("Mark", RpcTarget::All, {std::to_string(sent)});
            car->object().transform.setPosition({static_cast<float>(sent), 0, 0});
        });
        bool inOrder = true;
        // Entry i must carry number i, so a gap, a repeat or a swap each fail. An empty list
        // passes here; the count is judged separately below.
        for (std::size_t i = 0; i < clients[1]->calls.size(); ++i)
            inOrder = inOrder && clients[1]->calls[i] == "Mark " + std::to_string(i) + " from 1";
        bool kept = clients[1]->client.inRoom() && clients[0]->client.inRoom();
        float poseX = clients[1]->car(1) ? clients[1]->car(1)->object().transform.position().x : -1.0f;
        std::printf("fault: %d%% loss both ways: %zu/%d calls arrived, in order: %s, links kept: %s, copy moved to x=%.0f\n",
                    loss, clients[1]->calls.size(), calls, inOrder ? "yes" : "no", kept ? "yes" : "no", poseX);
        EXPECT_TRUE(inOrder);
        // A short list is accepted only if a client lost its room: 120 ordered calls pass after a
        // drop but fail while both are still in the room.
        EXPECT_TRUE(clients[1]->calls.size() == calls || !kept) << "reliable calls lost while the link stayed";
        // Loss is lifted before leaving, so the goodbyes and the next round's setup cross a link
        // without it.
        ns.setLoss(0);
        for (auto& c : clients) c->client.leaveRoom(false);
        pumpFor(all(), 0.5);
    }
    // The server belongs to the fixture while ns is local to this test, so it is stopped here,
    // before ns goes out of scope.
    EXPECT_EQ(server->stop(SIGTERM), 0);
}
