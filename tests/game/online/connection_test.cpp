// The menu's side of the connection (checkCustomOrMulti), the notices of the online flags
// (CheckConnectionStatus), and which room server the client is pointed at.
#include "online_fixture.hpp"

#include "engine/net/room_hosting.hpp"
#include "game/online/CheckConnectionStatus.hpp"
#include "game/online/checkCustomOrMulti.hpp"
#include "game/online/room_server.hpp"
#include "game/shared/game_version.hpp"

using namespace onlinetest;

namespace {

struct Connection : OnlineFixture {
    void SetUp() override { open(SceneId::HomeMenu); }
    // Looks the component up on each call because open() replaces the scene, and a kept reference
    // would then dangle. The active scene must contain the component, since the result is
    // dereferenced unchecked.
    game::checkCustomOrMulti& modes() { return *rt.activeScene()->findObjectOfType<game::checkCustomOrMulti>(); }
};

// A room server that this game would host, without the sockets.
struct FakeHosting : engine::net::RoomHosting {
    bool portFree = true;
    bool started = false;
    // The error text is written only when the port is taken. Once started, the fake stays running
    // even if a later start() fails.
    bool start(std::string& error) override {
        if (!portFree) error = "cannot bind 0.0.0.0:7777: Address already in use";
        started = started || portFree;
        return portFree;
    }
    bool running() const override { return started; }
    std::uint16_t port() const override { return 7777; }
    // This address goes into the line shown to friends, while localAddress() is the one this
    // game's own client connects to.
    std::vector<std::string> shareAddresses() const override { return {"192.0.2.7:7777"}; }
    std::string localAddress() const override { return "127.0.0.1:7777"; }
};

} // namespace

TEST_F(Connection, TheNoticesFollowTheFlagsUntilClosed) {
    frame();
    EXPECT_FALSE(shown("AllPlayerLeftPanel"));
    EXPECT_FALSE(shown("ConnectionProblem"));
    struct Step {
        // The 3 and the 7 each follow a 2, so they show that an open notice stays open. The 1 in
        // between is what hides it.
        int left;
        bool shownAfter;
    } steps[] = {{2, true}, {3, true}, {1, false}, {2, true}, {7, true}};
    for (const Step& s : steps) { // values other than 1 and 2 leave the notice as it is
        profile->setInt(game::keys::OpenNoPlayerLeft, s.left);
        frame();
        EXPECT_EQ(shown("AllPlayerLeftPanel"), s.shownAfter) << s.left;
    }
    press("CloseAllPlayerLeftPanel");
    frame();
    EXPECT_FALSE(shown("AllPlayerLeftPanel"));
    // Closing stores 3, which neither opens nor hides the notice. Were the 2 left in place, the
    // next frame would open it again.
    EXPECT_EQ(profile->getInt(game::keys::OpenNoPlayerLeft), 3);

    profile->setInt(game::keys::Disconnected, 1);
    // Several frames pass with the flag at 1, yet the log count below stays at two: one change to
    // 1 and one back to 0.
    frames(3);
    EXPECT_TRUE(shown("ConnectionProblem"));
    press("CloseConnectionProblem");
    frame();
    EXPECT_FALSE(shown("ConnectionProblem"));
    EXPECT_EQ(profile->getInt(game::keys::Disconnected), 0);
    EXPECT_EQ(lines("Mai Check Connection Wala Debug hu2"), 2u) << "a line each time the value changes";
}

TEST_F(Connection, TheMenuConnectsWithTheGamesVersionOnceAndLeavesARoomItIsIn) {
    modes().gameconnectagain();
    ASSERT_TRUE(pump([&] { return client().isConnected(); }));
    EXPECT_EQ(client().gameVersion(), game::gameVersion) << "the lobby's own connect passes the same";
    EXPECT_EQ(lines("sdfbsdycbg"), 1u);
    modes().gameconnectagain(); // connected already: nothing
    // Gives a second connect time to show itself before the log is counted again.
    pumpFor(0.05);
    EXPECT_EQ(lines("sdfbsdycbg"), 1u);

    client().createRoom("333333", {4, true, true});
    ASSERT_TRUE(pump([&] { return client().inRoom(); }));
    // Opening the menu leaves the room but keeps the connection, so a player can go straight on to
    // another room. disconnect() is a separate step.
    open(SceneId::HomeMenu); // back in a menu with the component: out of the room
    EXPECT_FALSE(client().inRoom());
    EXPECT_TRUE(client().isConnected());
    modes().disconnect();
    EXPECT_EQ(client().state(), engine::net::ClientState::Disconnected);
}

TEST_F(Connection, WithNoAddressTheGameHostsItsOwnRoomServerOrJoinsTheCopyThatDoes) {
    FakeHosting hosting;
    rt.provide<engine::net::RoomHosting>(&hosting);
    client().setServerAddress("");
    EXPECT_TRUE(game::prepareRoomServer(rt));
    EXPECT_TRUE(hosting.started);
    EXPECT_EQ(client().serverAddress(), "127.0.0.1:7777");
    EXPECT_EQ(game::roomServerLine(rt), "This game hosts the rooms. Friends on your network type 192.0.2.7:7777");

    // start() fails here, yet prepareRoomServer still succeeds and points the client at the same
    // local address. As this copy is not hosting, the line names the server and offers no address
    // to share.
    FakeHosting taken;
    taken.portFree = false; // another copy of the game on this machine hosts on the port
    rt.provide<engine::net::RoomHosting>(&taken);
    client().setServerAddress("");
    EXPECT_TRUE(game::prepareRoomServer(rt));
    EXPECT_EQ(client().serverAddress(), "127.0.0.1:7777");
    EXPECT_EQ(game::roomServerLine(rt), "Room server: 127.0.0.1:7777");
    // Both fakes live on this function's stack, so the runtime must let go of the pointer before
    // they are destroyed.
    rt.provide<engine::net::RoomHosting>(nullptr);

    client().setServerAddress("192.0.2.9:7800"); // from the settings: used as it is
    EXPECT_TRUE(game::prepareRoomServer(rt));
    EXPECT_EQ(client().serverAddress(), "192.0.2.9:7800");
}

TEST_F(Connection, ATypedAddressIsCheckedAndSwitchedTo) {
    std::string why;
    // The cases cover a missing port, port 0, a port above 65535, a space in the host and letters
    // after the digits.
    for (const char* bad : {"", "192.0.2.9", "host:0", "host:99999", "a b:7777", "host:77x"}) {
        EXPECT_FALSE(game::useRoomServer(rt, bad, why)) << bad;
        EXPECT_NE(why.find("host:port"), std::string::npos);
    }
    EXPECT_TRUE(game::useRoomServer(rt, "friend.example:7800", why));
    EXPECT_EQ(client().serverAddress(), "friend.example:7800");
    // Only the start of the attempt is checked, not its success, so the test does not need a
    // server at that address.
    EXPECT_NE(client().state(), engine::net::ClientState::Disconnected) << "and connects there";
}
