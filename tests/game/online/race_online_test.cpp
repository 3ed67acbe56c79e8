// The online race scene over the in-process service: seating by actor number, the room panel, the master's
// track and start with the computer cars, other players' cars as they are shown here, and who finished.
#include "online_fixture.hpp"

#include <set>

#include "engine/physics/rigid_body.hpp"
#include "engine/ui/toast.hpp"
#include "engine/web/share_sheet.hpp"
#include "game/ai/AiController.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/shared/setting_keys.hpp"
#include "game/vehicle/CalculateSpeed.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/car_driver.hpp"

using namespace onlinetest;
using engine::net::NetValues;

namespace {

// Puts this game and bare friend clients into shared rooms and checks what the race scene makes of
// them. The room is joined first and the scene opened after, because the seat follows from the
// actor number: numbers start at 1 and slots at 0, so actor 2 stands on spawnPos[1]. Calls and
// cars cross between the clients while pump gives both sides their frames, and sceneView gives a
// friend a place to receive the monitor's calls. The static racing flag outlives a scene; the base
// fixture's destructor clears it for the next test.
struct OnlineRace : OnlineFixture {
    game::raceMonitor* monitor() const { return rt.activeScene()->findObjectOfType<game::raceMonitor>(); }
    engine::Object* car(int owner) const {
        // The tag sits on the car's body, while the view that knows the owner sits on its parent,
        // the car's root. Null means that the car has not arrived yet, which friendJoins waits on.
        for (engine::Object* body : rt.activeScene()->findAllWithTag("car")) {
            auto* view = body->parent()->getComponent<engine::net::NetworkView>();
            if (view && view->ownerActor == owner) return body->parent();
        }
        return nullptr;
    }
    std::vector<engine::Object*> cars() const {
        std::vector<engine::Object*> out;
        // Collects the roots rather than the tagged bodies, since the view, Drive and the driver
        // kind are looked up there.
        for (engine::Object* body : rt.activeScene()->findAllWithTag("car")) out.push_back(body->parent());
        return out;
    }
    // This game creates room `name` and opens its race, as the lobby's joined callback does.
    void host(const std::string& name = "600000", int size = 4) {
        connect();
        client().createRoom(name, {size, true, true});
        ASSERT_TRUE(pump([&] { return client().inRoom(); }));
        open(SceneId::MultiplayerGame);
        frame();
    }
    // A friend in this game's room with its car on its own slot; its scene has the race monitor's view.
    kestrune_test::GameClient& friendJoins(const std::string& nick, const std::string& name = "600000") {
        kestrune_test::GameClient& f = addFriend(nick);
        f.client.connectUsingSettings();
        // The wait's result is not asserted: ASSERT_TRUE returns without a value, which a function
        // returning a reference cannot do.
        pump([&] { return f.client.isConnected(); });
        f.client.joinRoom(name);
        pump([&] { return f.client.inRoom(); });
        const int slot = f.client.localActorNumber() - 1;
        const engine::Transform* at = monitor()->spawnPos[static_cast<std::size_t>(slot)];
        // The friend's own factory makes a bare view of this name, while this game's factory
        // builds the car from its registered template, so only this side has a full car to
        // inspect.
        f.client.instantiate("bucaneer", at->position(), at->rotation());
        pump([&] { return car(f.client.localActorNumber()) != nullptr; });
        return f;
    }
    engine::net::NetworkView& sceneView(kestrune_test::GameClient& f, std::uint32_t id) {
        // The id must equal that of the view in this game's scene: it is what ties a call sent
        // there to the handler set on this one.
        return f.rt.activeScene()->createObject("view").addComponent<engine::net::NetworkView>(id);
    }
    void runCountdown() {
        // Allows more than pump's usual three seconds, because the countdown has to run out before
        // racing is set.
        ASSERT_TRUE(pump([&] { return game::raceMonitor::racing; }, 5.0));
    }
    game::checkpointManager& counter(engine::Object& carRoot) {
        // Relies on the body being the first child of the car's root; the counter is on the body.
        return *carRoot.child(0)->getComponent<game::checkpointManager>();
    }
};

} // namespace

TEST_F(OnlineRace, TheMasterGetsTheRoomPanelAndTheFirstSlot) {
    host("600000");
    game::raceMonitor& m = *monitor();
    EXPECT_TRUE(m.customPanel->activeSelf());
    EXPECT_EQ(m.RoomIdText->text, "600000");
    EXPECT_FALSE(m.waitingText->activeSelf());
    ASSERT_NE(m.pCar, nullptr);
    EXPECT_EQ(game::NetworkedPlayer::localPlayerInstance, m.pCar);
    EXPECT_EQ(m.pCar->transform.position(), m.spawnPos[0]->position());
    // Actor numbers index the table directly, so a room of four needs indices 0 to 4, with 0
    // belonging to nobody.
    EXPECT_EQ(m.playerdata.size(), 5u) << "one entry per actor number of a room of four";
    EXPECT_FALSE(game::raceMonitor::racing) << "online, the countdown waits for the start";
    EXPECT_EQ(text("playerCount")->text, "1 / 4 PLAYER");
    EXPECT_EQ(text("roomPlayers")->text, "Asha  (host)");
}

TEST_F(OnlineRace, AGuestWaitsOnTheSlotOfItsActorNumber) {
    auto& ravi = addFriend("Ravi");
    friendCreates(ravi, "610000");
    connect();
    // Ravi created the room and is actor 1, which makes this client actor 2 and a guest.
    client().joinRoom("610000");
    ASSERT_TRUE(pump([&] { return client().inRoom(); }));
    open(SceneId::MultiplayerGame);
    game::raceMonitor& m = *monitor();
    EXPECT_FALSE(m.customPanel->activeSelf());
    EXPECT_TRUE(m.waitingText->activeSelf());
    ASSERT_NE(m.pCar, nullptr);
    EXPECT_EQ(m.pCar->transform.position(), m.spawnPos[1]->position()) << "actor 2, slot 1";
    EXPECT_FALSE(shown("BeginGame")) << "only the master starts";
}

TEST_F(OnlineRace, TheMastersTrackReachesEveryoneAtABoundedRateUntilTheStart) {
    // Stored before the scene opens. The value 2 differs from the handler's initial -1, so the
    // check below shows that a call really arrived.
    profile->setInt(game::keys::DownTown, 2);
    host();
    auto& ravi = friendJoins("Ravi");
    int heard = 0, value = -1;
    sceneView(ravi, game::views::raceMonitor).onRpc("SelectTrack", [&](const auto&, const NetValues& args) {
        ++heard;
        value = std::get<std::int32_t>(args[0]);
    });
    const auto frameBefore = rt.time().frameCount;
    pumpFor(0.5);
    const auto framesRun = rt.time().frameCount - frameBefore;
    EXPECT_EQ(value, 2);
    // Ten a second for half a second gives about 5; the bounds of 3 and 8 leave room for uneven
    // timing, yet one call a frame would go far beyond them.
    EXPECT_GE(heard, 3);
    EXPECT_LE(heard, 8) << "about ten a second, not one a frame (" << framesRun << " frames ran)";
    EXPECT_EQ(monitor()->apnaTrack, 2);
    EXPECT_FALSE(monitor()->tracks[0]->activeSelf());
    EXPECT_FALSE(monitor()->tracks[1]->activeSelf());
    // Sets the flag that the countdown would set, without running a start.
    game::raceMonitor::racing = true;
    // Lets calls already on their way arrive before the count is taken. The 0.3 seconds after it
    // would bring about three more if the sending went on.
    pumpFor(0.05);
    const int atStart = heard;
    pumpFor(0.3);
    EXPECT_EQ(heard, atStart) << "never after the countdown";
}

TEST_F(OnlineRace, TheStartFillsTheFreeSlotsWithComputerCarsOnceAndClosesTheRoom) {
    host();
    auto& ravi = friendJoins("Ravi");
    // Counts the calls instead of noting one, so that a start sent twice would fail the wait
    // below.
    int started = 0;
    sceneView(ravi, game::views::raceMonitor).onRpc("StartGame", [&](const auto&, const auto&) { ++started; });
    ASSERT_TRUE(pump([&] { return shown("BeginGame"); }));
    press("BeginGame");
    frame();
    std::set<std::string> names;
    int computers = 0;
    for (engine::Object* c : cars()) {
        if (!game::drivenBy(*c, game::DriverKind::Computer)) continue;
        ++computers;
        EXPECT_TRUE(c->getComponent<engine::net::NetworkView>()->isMine()) << "made by the client that started";
        // A set drops duplicates: two computer cars sharing a name would leave a size of 1.
        names.insert(c->getComponent<game::Drive>()->networkName);
    }
    EXPECT_EQ(computers, 2) << "slots 2 and 3 of a room of four with two players";
    EXPECT_EQ(names.size(), 2u) << "two names, neither a player's";
    EXPECT_EQ(names.count("Asha") + names.count("Ravi"), 0u);
    // The start call and the room's closing are awaited together, as the friend may learn of one
    // before the other.
    ASSERT_TRUE(pump([&] { return started == 1 && !ravi.client.currentRoom()->isOpen; }));
    EXPECT_FALSE(ravi.client.currentRoom()->isVisible);
    EXPECT_FALSE(shown("BeginGame"));
    // Called directly because the button is hidden by now. A second fill would raise the count
    // above four: two players and two computer cars.
    monitor()->BeginGame(); // once a race
    frame();
    EXPECT_EQ(cars().size(), 4u);
    runCountdown();
    EXPECT_FALSE(monitor()->customPanel->activeSelf());
    EXPECT_FALSE(client().automaticallySyncScene) << "the start ends the room-wide scene loads";
}

TEST_F(OnlineRace, ARoomWithoutAMaximumGetsNoComputerCars) {
    connect();
    // Created without options, so the room has no maximum from which free slots could be counted.
    client().createRoom("620000");
    ASSERT_TRUE(pump([&] { return client().inRoom(); }));
    open(SceneId::MultiplayerGame);
    friendJoins("Ravi", "620000");
    // As with the room of four, index 0 is extra: actor numbers 1 to 16 need 17 entries.
    EXPECT_EQ(monitor()->playerdata.size(), 17u) << "every actor number the service's cap allows";
    ASSERT_TRUE(pump([&] { return shown("BeginGame"); }));
    press("BeginGame");
    frame();
    EXPECT_EQ(cars().size(), 2u);
    // The race still has to start, with just the two players' cars.
    runCountdown();
}

// Another client's car is shown here, not driven: its body follows the poses, its counter takes its
// owner's figures, the computer driver is not woken, and it has its owner's name.
TEST_F(OnlineRace, AnotherPlayersCarIsShownAsItsOwnerHasIt) {
    host();
    auto& ravi = friendJoins("Ravi");
    engine::Object* theirs = car(2);
    ASSERT_NE(theirs, nullptr);
    // Kinematic, so forces and collisions here do not push it off the poses its owner sends.
    EXPECT_TRUE(theirs->child(0)->getComponent<engine::RigidBody>()->isKinematic());
    // Were it enabled, triggers crossed here could advance it beside the figures its owner sends.
    EXPECT_FALSE(counter(*theirs).enabled());
    EXPECT_EQ(theirs->getComponent<game::CalculateSpeed>()->rb, nullptr) << "no speedometer for it here";
    EXPECT_NE(monitor()->pCar->getComponent<game::CalculateSpeed>()->rb, nullptr) << "but for this client's own";
    // With the race on, a car mistaken for a computer's would be woken within these frames.
    game::raceMonitor::racing = true;
    frames(3);
    EXPECT_FALSE(game::drivenBy(*theirs, game::DriverKind::Computer));
    // Sent from the friend's copy of the same view, as the owner's game would do. Others leaves
    // out the sender; the values are lap 1, checkpoint 4 and time 12.5.
    ravi.client.findView(theirs->getComponent<engine::net::NetworkView>()->viewId)
        ->rpc("CheckPointPassed", engine::net::RpcTarget::Others, {1, 4, 12.5f});
    ASSERT_TRUE(pump([&] { return counter(*theirs).checkPoint == 4; }));
    EXPECT_EQ(counter(*theirs).lap, 1);
    EXPECT_FLOAT_EQ(counter(*theirs).timeEntered, 12.5f);
    // Gives the board a frame to take in the new figures before it is read.
    frame();
    std::vector<std::string> board = game::leaderBoard::getPlaces();
    EXPECT_EQ(board.front(), "Ravi") << "a car one checkpoint on leads the board";
}

TEST_F(OnlineRace, ActorNumbersBeyondTheTableGrowItInsteadOfIndexingPastIt) {
    host();
    game::raceMonitor& m = *monitor();
    // The table holds 5 entries for a room of four, so index 40 exists only after growth to 41.
    m.markFinished(40);
    ASSERT_EQ(m.playerdata.size(), 41u);
    EXPECT_TRUE(m.playerdata[40].isDead);
    // Zero and negative numbers are ignored: they neither grow the table nor mark an entry.
    m.markFinished(0);
    m.markFinished(-3);
    EXPECT_EQ(m.playerdata.size(), 41u) << "no actor numbers below 1";
}

// The room panel's copy button hands the invitation to the share sheet (the log, headless; the clipboard
// in a window) and the notice says where it went; a run without a share sheet says that instead.
TEST_F(OnlineRace, TheCopyButtonSharesTheInvitationWithTheRoomIdAndSaysWhereItWent) {
    settings.set(game::settings::storePage, "https://example.org/kestrune");
    engine::ShareSheet sheet(rt.log(), true);
    // The runtime gets a pointer to a sheet local to this test, so the sheet has to outlive its
    // use; it is withdrawn below, before it goes out of scope.
    rt.provide<engine::ShareSheet>(&sheet);
    host("654321");
    press("ShareText");
    frame();
    EXPECT_EQ(lines("share: Come let's race together. RoomId is: 654321 \nPlayWithFriends>>Enter Room ID>>Join"
                    "\n\nDownload Kestrune\nhttps://example.org/kestrune"),
              1u);
    engine::Toast* notice = find("ShareNotice")->getComponent<engine::Toast>();
    EXPECT_TRUE(notice->isShowing());
    EXPECT_EQ(notice->message->text, "Written to the log");

    rt.provide<engine::ShareSheet>(nullptr);
    press("ShareText");
    frame();
    EXPECT_EQ(notice->message->text, "Sharing is not available here");
    // Still the one line from the first press: without a sheet the button changes only the notice.
    EXPECT_EQ(linesStarting("share: ").size(), 1u);
}
