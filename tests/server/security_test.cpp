// A hostile client against a real kestrune-server: every refusal, and the server still serves after.
#include "loopback_fixture.hpp"

using namespace kestrune_test;
using namespace engine::net;

namespace {
// Sends a real server what an ordinary client would not: changes to another player's copy, calls
// reserved for the master, a run of room guesses, malformed or excessive messages and foreign
// versions. A raw peer writes the bytes itself, so no client code filters them, while ordinary
// clients in the room show whether anything took effect. errorOf reads the code out of a refusal
// and gives None for bytes that do not decode as one. The last test checks the health query and
// the exit codes on a signal.
NetError errorOf(const std::vector<std::uint8_t>& m) {
    RefusalMsg r;
    return decode(m, r) ? r.code : NetError::None;
}
} // namespace

TEST_F(Loopback, OnlyTheOwnerMovesOrDestroysACopy) {
    startServer();
    room(2, "500000");
    // Made by the first client, so actor 1 owns it; the raw peer joins later as actor 3.
    NetworkView* car = clients[0]->client.instantiate("Car", {}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(pump([&] { return clients[1]->car(1) != nullptr; }));
    RawPeer raw(server->port());
    raw.send(helloBytes());
    raw.send(joinBytes("500000"));
    std::vector<std::uint8_t> m;
    ASSERT_TRUE(nextOf(raw, MsgType::RoomJoined, m));
    PoseRecord pose;
    pose.viewId = car->viewId;
    pose.position[0] = 999;
    write(m, pose);
    raw.send(m, 1, false);
    write(m, MsgType::Destroy, ViewMsg{car->viewId});
    raw.send(m);
    ASSERT_TRUE(nextOf(raw, MsgType::Notice, m));
    EXPECT_EQ(errorOf(m), NetError::NotOwner);
    // That nothing happens cannot be awaited, so the clients run for half a second, time enough
    // for a forwarded pose or destroy to show.
    pumpFor(all(), 0.5);
    ASSERT_NE(clients[1]->car(1), nullptr);
    // The car was made at the origin and the forged pose says x = 999, so staying below 1 shows
    // that the pose was not applied.
    EXPECT_LT(clients[1]->car(1)->object().transform.position().x, 1.0f);
}

TEST_F(Loopback, MasterOnlyCallsAndRoomFlagsAreRefusedFromOthers) {
    startServer();
    room(2, "500001");
    NetworkView& monitor0 = clients[0]->rt.activeScene()->createObject("m").addComponent<NetworkView>(1);
    int started = 0;
    // Both handlers raise the same counter on the master's side, so zero at the end shows that
    // neither method got through.
    monitor0.onRpc("StartGame", [&](const RpcInfo&, const NetValues&) { ++started; });
    monitor0.onRpc("SelectTrack", [&](const RpcInfo&, const NetValues&) { ++started; });
    RawPeer raw(server->port());
    raw.send(helloBytes());
    raw.send(joinBytes("500001"));
    std::vector<std::uint8_t> m;
    ASSERT_TRUE(nextOf(raw, MsgType::RoomJoined, m));
    for (const char* method : {"StartGame", "SelectTrack"}) {
        write(m, MsgType::Rpc, RpcMsg{0, 1, method, RpcTarget::All, {}});
        raw.send(m);
    }
    write(m, MsgType::SetRoomFlags, FlagsMsg{0});
    raw.send(m);
    // One notice is enough here; the counter and the room's open flag below cover the calls and
    // the flags.
    ASSERT_TRUE(nextOf(raw, MsgType::Notice, m));
    EXPECT_EQ(errorOf(m), NetError::NotMaster);
    pumpFor(all(), 0.5);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(clients[0]->client.currentRoom()->isOpen);
    // The master may.
    clients[0]->client.setRoomOpen(false);
    ASSERT_TRUE(pump([&] { return !clients[1]->client.currentRoom()->isOpen; }));
}

TEST_F(Loopback, JoinAttemptsByIdAreRateLimited) {
    startServer();
    room(1, "654321");
    RawPeer raw(server->port());
    raw.send(helloBytes());
    std::vector<std::uint8_t> m;
    // The handshake is finished first, so the answers counted below belong to the joins.
    ASSERT_TRUE(nextOf(raw, MsgType::Welcome, m));
    int limited = 0;
    // Thirty ids from 100000 to 100029, sent without waiting. None is the existing room 654321, so
    // no join can succeed.
    for (int id = 100000; id < 100030; ++id) raw.send(joinBytes(std::to_string(id)));
    for (int i = 0; i < 30 && nextOf(raw, MsgType::OpFailed, m, 1.0); ++i)
        if (errorOf(m) == NetError::RateLimited) ++limited;
    // At least 24 of the 30 must be refused for their rate, which leaves room for at most six
    // other answers.
    EXPECT_GE(limited, 24);
}

TEST_F(Loopback, MalformedFloodsAndOversizedMessagesDropThePeerNotTheServer) {
    startServer();
    {
        RawPeer junk(server->port());
        junk.send(helloBytes());
        for (int i = 0; i < 20; ++i) junk.send({0xEE, 0x01, 0x02});
        EXPECT_TRUE(junk.waitForDisconnect(5.0));
    }
    {
        RawPeer big(server->port());
        big.send(helloBytes());
        big.send(std::vector<std::uint8_t>(64 * 1024, 12)); // over ENet's bound and ours
        std::vector<std::uint8_t> m;
        // The result is not checked, as this block only delivers the message; the room made at the
        // end shows that the server outlived it.
        nextOf(big, MsgType::Notice, m, 1.0);
    }
    {
        RawPeer flood(server->port());
        flood.send(helloBytes());
        std::vector<std::uint8_t> m;
        // A well-formed message, so it is the number of them and not their content that costs the
        // peer its connection.
        write(m, MsgType::SetNickname, NameMsg{"x"});
        for (int i = 0; i < 3000; ++i) flood.send(m);
        EXPECT_TRUE(flood.waitForDisconnect(5.0));
    }
    room(2, "500002");
    EXPECT_TRUE(clients[1]->client.inRoom());
}

TEST_F(Loopback, AnotherProtocolOrGameVersionIsRefusedClearly) {
    startServer();
    RawPeer old(server->port());
    old.send(helloBytes(protocolVersion + 1));
    std::vector<std::uint8_t> m;
    ASSERT_TRUE(nextOf(old, MsgType::Refused, m));
    RefusalMsg r;
    ASSERT_TRUE(decode(m, r));
    EXPECT_EQ(r.code, NetError::ProtocolMismatch);
    // The text has to name the server's own protocol, so that the refused side can tell which one
    // is wanted.
    EXPECT_NE(std::string(r.text).find("protocol " + std::to_string(protocolVersion)), std::string::npos);
    EXPECT_TRUE(old.waitForDisconnect(3.0));

    add("v1");
    create(*clients[0], "500003");
    GameClient& newer = add("v2");
    // Another game version may connect to the server; it is refused only on joining a room made
    // under a different one.
    newer.client.setGameVersion("2");
    connect(newer);
    newer.client.joinRoom("500003");
    ASSERT_TRUE(pump([&] { return newer.recorder.has("joinFailed GameVersionMismatch"); }));
}

TEST(Server, ReportsHealthAndEndsCleanlyOnSigterm) {
    ServerProcess server({"--health-port", "0"});
    ASSERT_TRUE(server.running());
    // Port 0 means no health endpoint; ask a second server on a fixed one instead.
    ServerProcess withHealth({"--health-port", "17931", "--health-interval", "1"});
    ASSERT_TRUE(withHealth.running());
    std::string cmd = std::string(KESTRUNE_BINARY_DIR) + "/kestrune-server --health --health-port 17931";
    FILE* p = popen(cmd.c_str(), "r");
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof line, p), nullptr);
    EXPECT_EQ(pclose(p), 0);
    // rfind with position 0 matches only at the start of the line, so this is a test for a prefix.
    EXPECT_EQ(std::string(line).rfind("ok rooms=0 peers=0", 0), 0u) << line;
    EXPECT_TRUE(withHealth.waitForLog("health rooms=", 3.0));
    // stop() gives -1 for a process killed by a signal, so 0 shows that the server caught it and
    // exited by itself. It also joins the log reader, so the next line can look without waiting.
    EXPECT_EQ(withHealth.stop(SIGTERM), 0);
    EXPECT_TRUE(withHealth.logHas("signal SIGTERM: closing"));
    EXPECT_EQ(server.stop(SIGINT), 0);
}
