// Two to four game clients and a real kestrune-server on loopback: rooms, master, calls, copies,
// poses, lost links and reconnection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "loopback_fixture.hpp"

using namespace kestrune_test;
using namespace engine::net;

// Plays whole sessions between real clients and a server process, and judges them by what each
// side holds: client state, the events kept as text by the recorder, calls and copies received,
// and the server's log. Effects arrive later over the network, so a step is awaited with pump()
// before the next relies on it. Links are lost through the relay's blackout, a raw peer's vanish()
// or SIGKILL on the server, and time limits then bound how soon the loss is noticed.
TEST_F(Loopback, FourClientsFillARoomAndAFifthIsRefused) {
    startServer();
    room(4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(clients[i]->client.localActorNumber(), i + 1);
    EXPECT_TRUE(clients[0]->recorder.has("created"));
    EXPECT_TRUE(clients[3]->client.currentRoom()->player(1)->isMasterClient);
    // The room was made for the default four players, so the fifth client connects normally and is
    // refused only when it asks for the room.
    GameClient& fifth = add("p5");
    connect(fifth);
    fifth.client.joinRoom("123456");
    ASSERT_TRUE(pump([&] { return fifth.recorder.has("joinFailed RoomFull"); }));
    GameClient& other = add("p6");
    connect(other);
    other.client.createRoom("123456", {});
    ASSERT_TRUE(pump([&] { return other.recorder.has("createFailed RoomExists"); }));
    EXPECT_TRUE(server->waitForLog("room 123456 created", 2.0));
    EXPECT_TRUE(server->waitForLog("room 123456: actor 4 \"p4\" joined", 2.0));
}

TEST_F(Loopback, TheMasterLeavingHandsTheRoleToTheNextPlayer) {
    startServer();
    room(3);
    clients[0]->client.leaveRoom(false);
    // Seen from two sides: actor 2 knows that it is the master, and actor 3 has been told so.
    ASSERT_TRUE(pump([&] { return clients[1]->client.isMasterClient() && clients[2]->recorder.has("master 2"); }));
    EXPECT_TRUE(clients[2]->recorder.has("playerLeft 1"));
    EXPECT_EQ(clients[2]->client.currentRoom()->playerCount(), 2);
}

TEST_F(Loopback, CallsKeepTheirOrderCopiesTheirDataAndPosesFlow) {
    startServer();
    room(3);
    NetValues data{std::string("Zed"), std::int32_t(3)};
    NetworkView* car = clients[1]->client.instantiate("Car", {1, 2, 3}, glm::quat(1, 0, 0, 0), 0, data);
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(pump([&] { return clients[0]->car(2) && clients[2]->car(2); }));
    EXPECT_EQ(clients[2]->car(2)->dataAtAwake, data);
    EXPECT_FALSE(clients[2]->car(2)->mineAtAwake);

    // Sent in one burst without waiting, so that a lost order would show when the calls are
    // compared index by index.
    for (int i = 0; i < 40; ++i) car->rpc("Mark", RpcTarget::All, {std::to_string(i)});
    ASSERT_TRUE(pump([&] { return clients[0]->calls.size() == 40 && clients[2]->calls.size() == 40; }));
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(clients[0]->calls[i], "Mark " + std::to_string(i) + " from 2");
        // RpcTarget::All runs the call on the sender as well, which is why clients[1] has a list
        // to compare with.
        EXPECT_EQ(clients[2]->calls[i], clients[1]->calls[i]);
    }

    Object& theirs = clients[0]->car(2)->object();
    car->object().transform.setPosition({50, 0, 7});
    // Only the owner's object was moved. The other side's copy has to come within 0.01 of the
    // position, not match it exactly.
    ASSERT_TRUE(pump([&] { return glm::length(theirs.transform.position() - glm::vec3(50, 0, 7)) < 0.01f; }, 3.0));
}

TEST_F(Loopback, AVanishedPeerIsSeenInactiveWithinFiveSeconds) {
    startServer();
    room(2);
    // A raw peer can drop off without a goodbye. Two clients are already in the room, so it
    // becomes actor 3.
    RawPeer ghost(server->port());
    ASSERT_TRUE(ghost.connected());
    ghost.send(helloBytes());
    ghost.send(joinBytes("123456"));
    std::vector<std::uint8_t> m;
    ASSERT_TRUE(nextOf(ghost, MsgType::RoomJoined, m));
    ASSERT_TRUE(pump([&] { return clients[0]->recorder.has("entered 3"); }));
    ghost.vanish();
    auto start = std::chrono::steady_clock::now();
    // The wait is longer than the 5 s allowed, so a late notice fails with its measured time and
    // not merely as a wait that ran out.
    ASSERT_TRUE(pump([&] { return clients[0]->recorder.has("inactive 3"); }, 8.0));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 5.0);
    EXPECT_TRUE(server->waitForLog("actor 3 inactive", 2.0));
}

TEST_F(Loopback, AClientBackWithinTheWindowKeepsActorCopiesAndSeat) {
    startServer();
    add("p1");
    create(*clients[0], "777777");
    // Only the phone goes through the relay; the first client talks to the server directly and
    // stays connected during the blackout.
    UdpRelay relay(server->port());
    GameClient& phone = add("phone", {}, relay.address());
    join(phone, "777777");
    phone.client.instantiate("Car", {}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(pump([&] { return clients[0]->car(2) != nullptr; }));

    relay.setBlackout(true);
    // Both the phone and the other player must have noticed the loss before the link returns, or
    // the return would not be tested as a reconnection.
    ASSERT_TRUE(pump([&] { return phone.recorder.has("connectionLost"); }, 7.0));
    ASSERT_TRUE(pump([&] { return clients[0]->recorder.has("inactive 2"); }, 7.0));
    EXPECT_NE(clients[0]->car(2), nullptr) << "the copy of an inactive player stays";
    relay.setBlackout(false);
    ASSERT_TRUE(pump([&] { return phone.recorder.has("reconnected"); }, 10.0));
    EXPECT_EQ(phone.client.localActorNumber(), 2);
    ASSERT_TRUE(pump([&] { return clients[0]->recorder.has("returned 2"); }));
    EXPECT_NE(clients[0]->car(2), nullptr);
    EXPECT_NE(phone.car(2), nullptr);
    // This event would mean that the session had ended for lack of a link, where it should have
    // been resumed.
    EXPECT_FALSE(phone.recorder.has("disconnected ConnectionLost"));
}

TEST_F(Loopback, AClientBackAfterItsSeatExpiredIsToldItIsDisconnected) {
    // The short time-to-live lets the seat expire during the blackout. The test waits for
    // "playerLeft 2" before it restores the link, so the phone surely comes back too late.
    startServer({"--player-ttl", "1"});
    add("p1");
    create(*clients[0], "777778");
    UdpRelay relay(server->port());
    GameClient& phone = add("phone", {}, relay.address());
    join(phone, "777778");
    relay.setBlackout(true);
    ASSERT_TRUE(pump([&] { return clients[0]->recorder.has("playerLeft 2"); }, 9.0));
    relay.setBlackout(false);
    ASSERT_TRUE(pump([&] { return phone.recorder.has("disconnected SeatLost"); }, 8.0));
    EXPECT_EQ(phone.client.currentRoom(), nullptr);
}

TEST_F(Loopback, ARestartedServerEndsTheSessionAndANewRoomCanBeMade) {
    startServer();
    room(2, "424242");
    // The clients know only this address, so the next server has to be started on the same port
    // for them to find it.
    std::uint16_t port = server->port();
    server->stop(SIGKILL);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(pump([&] { return clients[1]->recorder.has("connectionLost"); }, 8.0));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    // A new process has no memory of room 424242, so the returning clients find a server but no
    // seat.
    startServer({}, port);
    ASSERT_TRUE(pump([&] { return clients[1]->recorder.has("disconnected SeatLost"); }, 10.0));
    // create() connects the client again, so its old session has to be over first.
    ASSERT_TRUE(pump([&] { return clients[0]->client.state() == ClientState::Disconnected; }, 5.0));
    create(*clients[0], "424243");
    EXPECT_TRUE(clients[0]->client.inRoom());
}

// The server's sockets share their port among themselves; a second server must not share it too and
// take half of every client's datagrams.
TEST_F(Loopback, ASecondServerOnATakenPortRefusesToStartAndTheFirstServesOn) {
    startServer();
    // Asks for the very port the first server holds. The constructor returns once the child has
    // exited, so running() can be checked at once.
    ServerProcess second({}, server->port());
    EXPECT_FALSE(second.running());
    // Its last words may still be in the pipe when its exit is seen.
    EXPECT_TRUE(second.waitForLog(
        "cannot bind 127.0.0.1:" + std::to_string(server->port()) + ": Address already in use", 5.0));
    room(2, "515151");
    EXPECT_TRUE(clients[1]->client.inRoom());
}

TEST_F(Loopback, AnUnreachableServerFailsTheConnectWithAMessage) {
    UdpRelay relay(1); // nothing answers behind it
    // With the blackout on, the client's datagrams vanish in silence. A closed port would be
    // reported by the host at once, and the connect time-out would not be what ends the attempt.
    relay.setBlackout(true);
    NetClientSettings s;
    s.connectTimeoutMs = 1500;
    GameClient& c = add("lonely", s, relay.address());
    c.client.connectUsingSettings();
    ASSERT_TRUE(pump([&] { return c.recorder.has("disconnected ServerUnreachable"); }, 6.0));
    EXPECT_NE(c.client.lastMessage().find("server"), std::string::npos);
}

// A handshake lost on a bad link is tried afresh while the connect has time: the link that comes back
// within it connects.
TEST_F(Loopback, AConnectTriesAgainWhenAHandshakeIsLost) {
    startServer();
    UdpRelay relay(server->port());
    relay.setBlackout(true);
    GameClient& c = add("patient", {}, relay.address());
    c.client.connectUsingSettings();
    // Staying dark for 4 s outlasts the 3.5 s of the first handshake, so a connection made
    // afterwards must come from a later one.
    pumpFor(all(), 4.0); // the first handshake's time-out is 3.5 s
    relay.setBlackout(false);
    ASSERT_TRUE(pump([&] { return c.client.isConnected(); }, 6.0)) << c.client.lastMessage();
    EXPECT_FALSE(c.recorder.has("disconnected ServerUnreachable"));
}

// Nothing listening at the address: the host says so at once, so neither a connect nor a reconnection
// waits out its time for a server that is not running.
TEST_F(Loopback, AServerThatIsNotRunningIsNoticedAtOnce) {
    // The port was free a moment ago and its socket is closed again, so a datagram sent there
    // meets no listener.
    const int freePort = freeLoopbackPort(SOCK_DGRAM);
    GameClient& c = add("early", {}, "127.0.0.1:" + std::to_string(freePort));
    auto start = std::chrono::steady_clock::now();
    c.client.connectUsingSettings();
    ASSERT_TRUE(pump([&] { return c.recorder.has("disconnected ServerUnreachable"); }, 3.0));
    // Well short of the 10 s a connect may wait, with room for a starved test machine.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    EXPECT_NE(c.client.lastMessage().find("no room server runs at"), std::string::npos) << c.client.lastMessage();

    // Removes the early client, so that clients[0] and clients[1] are the two that room() adds and
    // puts in the room.
    clients.clear();
    startServer();
    room(2, "515151");
    server->stop(SIGKILL);
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(pump([&] {
        return clients[0]->recorder.has("disconnected SeatLost") && clients[1]->recorder.has("disconnected SeatLost");
    }, 8.0));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0)
        << "a killed server sends every client home within 5 s";
}
