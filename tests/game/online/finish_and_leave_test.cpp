// The online finish (Drive's place check, CheckPlayerReward, CheckFinishStatus) with its wait for the other
// clients' news; players who leave, a lost connection, and the exits that leave a room.
#include "online_fixture.hpp"

#include "engine/ui/text.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/shell/AllScreenLoaders.hpp"
#include "game/shell/openSettingsButton.hpp"

using namespace onlinetest;
using engine::net::NetValues;

namespace {

struct Finish : OnlineFixture {
    kestrune_test::GameClient* ravi = nullptr;
    engine::net::NetworkView* raviMonitor = nullptr; // the friend's race monitor view
    engine::net::NetworkView* raviCar = nullptr;
    engine::Object* raviCopy = nullptr; // its car as this game shows it

    game::raceMonitor& monitor() const { return *rt.activeScene()->findObjectOfType<game::raceMonitor>(); }
    static game::checkpointManager& counter(engine::Object& car) {
        return *car.child(0)->getComponent<game::checkpointManager>();
    }

    // This game hosts "600000" with Ravi in it and his car on slot 1; the countdown run, the race on.
    void raceWithRavi(bool start = true) {
        profile->setInt(game::keys::Controls, 0); // the arrows: nobody touches them, so the car stays put
        connect();
        client().createRoom("600000", {4, true, true});
        ASSERT_TRUE(pump([&] { return client().inRoom(); }));
        open(SceneId::MultiplayerGame);
        ravi = &addFriend("Ravi");
        ravi->client.connectUsingSettings();
        ASSERT_TRUE(pump([&] { return ravi->client.isConnected(); }));
        ravi->client.joinRoom("600000");
        ASSERT_TRUE(pump([&] { return ravi->client.inRoom(); }));
        raviMonitor = &ravi->rt.activeScene()->createObject("monitor").addComponent<engine::net::NetworkView>(
            game::views::raceMonitor);
        const engine::Transform* slot = monitor().spawnPos[1];
        raviCar = ravi->client.instantiate("bucaneer", slot->position(), slot->rotation());
        ASSERT_TRUE(pump([&] { return client().findView(raviCar->viewId) != nullptr; }));
        raviCopy = &client().findView(raviCar->viewId)->object();
        if (!start) return;
        ASSERT_TRUE(pump([&] { return shown("BeginGame"); }));
        press("BeginGame");
        ASSERT_TRUE(pump([&] { return game::raceMonitor::racing; }, 5.0));
    }
    // This player's own car over the line at its race time now.
    void finishHere() {
        game::checkpointManager& mine = counter(*monitor().pCar);
        mine.lap = 2;
        mine.checkPoint = 0;
        mine.nextCheckPoint = 1;
        mine.timeEntered = monitor().raceTime();
    }
    void raviReports(int lap, int checkPoint, float at) {
        raviCar->rpc("CheckPointPassed", engine::net::RpcTarget::Others, {lap, checkPoint, at});
    }
    void raviClockAt(float at) { raviMonitor->rpc("RaceClock", engine::net::RpcTarget::Others, {at}); }
};

} // namespace

TEST_F(Finish, FirstPlaceIsPaidOnceOnThePlayersOwnDeviceOnceNoEarlierFinishCanBeOnItsWay) {
    raceWithRavi();
    raviReports(1, 3, 1.0f);
    finishHere();
    const float at = counter(*monitor().pCar).timeEntered;
    pumpFor(0.3);
    EXPECT_FALSE(monitor().gameoverPanel->activeSelf()) << "Ravi's clock has not passed this finish yet";
    EXPECT_EQ(coins(), 0);
    raviClockAt(at + 0.5f); // Ravi's cars were seen past it, unfinished
    ASSERT_TRUE(pump([&] { return monitor().gameoverPanel->activeSelf(); }));
    EXPECT_TRUE(monitor().firstText->activeSelf());
    EXPECT_TRUE(monitor().cashfirst->activeSelf());
    EXPECT_EQ(coins(), 5000);
    EXPECT_TRUE(monitor().playerdata[1].isDead) << "CheckFinishStatus marks this player's actor";
    pumpFor(0.2);
    EXPECT_EQ(coins(), 5000) << "once";
    EXPECT_EQ(game::leaderBoard::getPlaces().front(), "Asha");
}

TEST_F(Finish, AFriendWhoFinishedEarlierTakesFirstPlaceAndTheOthersShowTheFourthTexts) {
    raceWithRavi();
    finishHere();
    const float at = counter(*monitor().pCar).timeEntered;
    raviReports(2, 0, at - 1.0f); // Ravi was over the line a second before, and the news comes now
    raviClockAt(at + 0.5f);
    ASSERT_TRUE(pump([&] { return monitor().gameoverPanel->activeSelf(); }));
    EXPECT_FALSE(monitor().firstText->activeSelf());
    EXPECT_TRUE(monitor().fourthText->activeSelf());
    EXPECT_TRUE(monitor().cashFourth->activeSelf());
    EXPECT_EQ(coins(), 0);
    const std::vector<std::string> board = game::leaderBoard::getPlaces();
    EXPECT_EQ(board[0], "Ravi");
    EXPECT_EQ(board[1], "Asha");
}

TEST_F(Finish, TheWaitForTheOthersEndsWhenTheirNewsStaysAway) {
    raceWithRavi();
    finishHere();
    pumpFor(1.0);
    EXPECT_FALSE(monitor().gameoverPanel->activeSelf());
    ASSERT_TRUE(pump([&] { return monitor().gameoverPanel->activeSelf(); }, 3.0)) << "decided on what is known";
    EXPECT_EQ(coins(), 5000);
}

TEST_F(Finish, APlayerLeftAloneRaisesTheNoticeOnlyWhenNobodyHadFinished) {
    struct Case {
        bool someoneFinished;
        int flag;
    } cases[] = {{false, 2}, {true, 1}};
    for (const Case& c : cases) {
        startService();
        profile->setInt(game::keys::OpenNoPlayerLeft, 0);
        raceWithRavi(false);
        if (c.someoneFinished) monitor().markFinished(4); // the last actor's entry counts too
        ravi->client.leaveRoom(false);
        ASSERT_TRUE(pump([&] { return profile->getInt(game::keys::OpenNoPlayerLeft) != 0; }));
        EXPECT_EQ(profile->getInt(game::keys::OpenNoPlayerLeft), c.flag);
        EXPECT_EQ(lines("Mai on player left wala debug hu" + std::to_string(c.flag)), 1u);
        EXPECT_EQ(lines("Mai Chal Raha hu ok!"), c.someoneFinished ? 1u : 0u);
        frame();
        EXPECT_EQ(shown("AllPlayerLeftPanel"), c.flag == 2);
    }
}

// The loaders record who left and take the name off the floating tags and the results rows.
TEST_F(Finish, APlayerWhoLeftLosesItsNameOnTheBoard) {
    raceWithRavi(false);
    frames(2);
    const auto rowOf = [&](const std::string& name) -> engine::Text* {
        for (engine::Object* o : rt.activeScene()->findAllWithTag("lbnames", true))
            if (o->getComponent<engine::Text>()->text == name) return o->getComponent<engine::Text>();
        return nullptr;
    };
    ASSERT_NE(rowOf("Ravi"), nullptr);
    EXPECT_TRUE(rowOf("Ravi")->enabled());
    const std::uint32_t raviCarId = raviCar->viewId; // his own client lets go of it as he leaves
    ravi->client.leaveRoom(false);
    ASSERT_TRUE(pump([&] { return !rowOf("Ravi")->enabled(); }));
    EXPECT_TRUE(rowOf("Asha")->enabled());
    auto* loaders = rt.activeScene()->findObjectOfType<game::AllScreenLoaders>();
    EXPECT_EQ(loaders->PlayersLeft, std::vector<std::string>{"Ravi"});
    EXPECT_EQ(client().findView(raviCarId), nullptr) << "the leaver's car goes, and its tag with it";
}

TEST_F(Finish, ALostConnectionEndsTheRaceAtTheHomeMenuWithTheNotice) {
    engine::net::NetClientSettings noSecondChance;
    noSecondChance.reconnectWindowMs = 0;
    startService({}, noSecondChance);
    raceWithRavi(false);
    module->localService()->cutLink(1);
    ASSERT_TRUE(pump([&] { return rt.activeSceneIndex() == game::sceneIndex(SceneId::HomeMenu); }));
    EXPECT_EQ(profile->getInt(game::keys::Disconnected), 1);
}

// Leaving a finished race tells the room first, while this client can still reach it; the call marks the
// player who sent it, on every client.
TEST_F(Finish, LeavingAFinishedRaceTellsTheRoomWhoIsOut) {
    raceWithRavi(false);
    int outActor = 0;
    ravi->rt.activeScene()->createObject("loaders").addComponent<engine::net::NetworkView>(
        game::views::allScreenLoaders).onRpc("checkStatusForFinish", [&](const engine::net::RpcInfo& info,
                                                                         const NetValues&) {
        outActor = info.senderActor;
    });
    ravi->client.findView(game::views::allScreenLoaders)->rpc("checkStatusForFinish", engine::net::RpcTarget::Others);
    ASSERT_TRUE(pump([&] { return monitor().playerdata[2].isDead; })) << "Ravi's actor, not this player's";
    EXPECT_FALSE(monitor().playerdata[1].isDead);

    rt.activeScene()->findObjectOfType<game::AllScreenLoaders>()->loadfirstscene(SceneId::HomeMenu);
    ASSERT_TRUE(pump([&] { return outActor == 1; }));
    EXPECT_FALSE(client().inRoom());
    ASSERT_TRUE(pump([&] { return rt.activeSceneIndex() == game::sceneIndex(SceneId::HomeMenu); }));
}

TEST_F(Finish, QuittingTheGameInARoomClosesItOnlyAsItsMaster) {
    raceWithRavi(false); // this game is the master
    auto& settings = rt.activeScene()->createObject("settings").addComponent<game::openSettingsButton>();
    settings.quitGame();
    EXPECT_TRUE(rt.quitRequested());
    EXPECT_FALSE(client().inRoom());
    ASSERT_TRUE(pump([&] { return ravi->client.currentRoom()->playerCount() == 1; }));
    EXPECT_FALSE(ravi->client.currentRoom()->isOpen) << "nobody joins a race whose host has gone";
    EXPECT_FALSE(ravi->client.currentRoom()->isVisible);

    auto& mira = addFriend("Mira");
    friendCreates(mira, "650000");
    client().joinRoom("650000");
    ASSERT_TRUE(pump([&] { return client().inRoom(); }));
    settings.quitGame(); // a guest leaves the room as it is
    ASSERT_TRUE(pump([&] { return mira.client.currentRoom()->playerCount() == 1; }));
    EXPECT_TRUE(mira.client.currentRoom()->isOpen);
}
