// The lobby (launchManager) over the in-process room service: the join button, creating and joining with
// the fee charged only for a room the player is in, the feedback lines, refused joins, and a lost connection.
#include "online_fixture.hpp"

#include "game/online/launchManager.hpp"

using namespace onlinetest;

namespace {

// Drives the lobby scene through its buttons and reads back the feedback text, the coin balance
// and the active scene. SetUp opens the scene and keeps a pointer to its launchManager, which is
// good only while that scene is loaded, so a test that restarts the service has to run SetUp
// again. Tests choose how time passes: pollUntil delivers the client's callbacks without a game
// frame, so the lobby's text can be read before a scene switch, while pump and pumpFor run whole
// frames and let the switch happen.
struct Lobby : OnlineFixture {
    game::launchManager* lobby = nullptr;
    void SetUp() override {
        open(SceneId::PlayWithFriends);
        lobby = rt.activeScene()->findObjectOfType<game::launchManager>();
        ASSERT_NE(lobby, nullptr);
    }
    std::string feedback() const { return lobby->feedbackText->text; }
    void typeId(const std::string& id) { lobby->RoomIdText->setText(id); }
};

} // namespace

TEST_F(Lobby, TheJoinButtonWantsAnIdAndSaysSo) {
    frame();
    EXPECT_FALSE(lobby->EnterRoomButton->interactable);
    EXPECT_EQ(lobby->EnterRoomButton->label()->text, "Enter ID");
    // One character is enough to enable the button; the id need not have the six digits that
    // CreateId gives.
    typeId("4");
    frame();
    EXPECT_TRUE(lobby->EnterRoomButton->interactable);
    EXPECT_EQ(lobby->EnterRoomButton->label()->text, "Enter Room");
    EXPECT_TRUE(client().automaticallySyncScene) << "the master's race scene takes the room along";
}

TEST_F(Lobby, CreateChargesTheFeeOnceTheRoomIsThereAndNotWithoutAConnection) {
    // Half the fee of 1000: the final 500 - 1000 = -500 shows one charge, and that a balance below
    // the fee does not stop the creation.
    profile->setInt(game::keys::coins, 500);
    press("OnClick_CreateRoom");
    frame();
    EXPECT_EQ(coins(), 500) << "not connected: nothing asked, nothing charged";
    EXPECT_EQ(feedback(), "");
    connect();
    press("OnClick_CreateRoom");
    EXPECT_EQ(coins(), 500) << "nothing is charged before the service answers";
    ASSERT_TRUE(pump([&] { return rt.activeSceneIndex() == game::sceneIndex(SceneId::MultiplayerGame); }));
    EXPECT_EQ(coins(), -500) << "the fee, once; the balance may go below zero";
    const engine::net::NetRoomInfo* room = client().currentRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->maxPlayers, 4);
    EXPECT_EQ(room->name.size(), 6u);
    // stoi stops at the first character that is not a digit, so with six characters a value of at
    // least 111111 also means that all six are digits.
    EXPECT_GE(std::stoi(room->name), 111111);
}

TEST_F(Lobby, TheFeedbackReportsEveryStepOfACreation) {
    connect();
    press("OnClick_CreateRoom");
    // No game frame may run before the text is read: it could carry out the switch to the race
    // scene and take feedbackText with it.
    ASSERT_TRUE(pollUntil([&] { return client().inRoom(); }));
    EXPECT_EQ(feedback(), "\nCreating Room\n\nRoom Created\n\n\nJoined Room with\t1players.");
}

TEST_F(Lobby, AConnectMadeHereCreatesARoomWithoutAMaximumAndChargesNothing) {
    press("ConnectNetwork");
    ASSERT_TRUE(pollUntil([&] { return client().inRoom(); }));
    // There is no "Creating Room" line, because the create button's handler never ran: the room
    // follows from the connection itself.
    EXPECT_EQ(feedback(), "\n\nOn Connected To Master...\nRoom Created\n\n\nJoined Room with\t1players.");
    EXPECT_EQ(client().currentRoom()->maxPlayers, 0);
    // No balance was stored, so it reads 0 and a charge would show as -1000.
    EXPECT_EQ(coins(), 0);
}

TEST_F(Lobby, JoiningAFriendsRoomChargesOnceInsideAndLoadsTheRace) {
    auto& ravi = addFriend("Ravi");
    friendCreates(ravi, "482913");
    connect();
    press("openCustomPanel");
    EXPECT_TRUE(lobby->OpenCustomPanel->activeSelf());
    EXPECT_FALSE(lobby->AllcarData->activeSelf());
    typeId("482913");
    frame();
    press("onClick_JoinRoom");
    EXPECT_FALSE(lobby->ExitButtonCustomRoom->interactable) << "no leaving while the join is under way";
    EXPECT_EQ(coins(), 0);
    // Polling alone brings the charge, so it comes with the joined callback and not with the scene
    // load; the repeated check after the load would read -2000 if the race scene charged too.
    ASSERT_TRUE(pollUntil([&] { return client().inRoom(); }));
    EXPECT_NE(feedback().find("\n\nJoined Room with\t2players."), std::string::npos) << feedback();
    EXPECT_EQ(coins(), -1000);
    ASSERT_TRUE(pump([&] { return rt.activeSceneIndex() == game::sceneIndex(SceneId::MultiplayerGame); }));
    EXPECT_EQ(coins(), -1000);
}

// A refused join says why in words a player understands, charges nothing, and leaves the way back open.
TEST_F(Lobby, ARefusedJoinSaysWhyAndChargesNothing) {
    auto& ravi = addFriend("Ravi");
    // Room for two: Ravi takes one place and Mira the other, so this game would be the third.
    friendCreates(ravi, "700001", 2);
    auto& mira = addFriend("Mira");
    mira.client.connectUsingSettings();
    ASSERT_TRUE(pump([&] { return mira.client.isConnected(); }));
    mira.client.joinRoom("700001");
    ASSERT_TRUE(pump([&] { return mira.client.inRoom(); }));
    auto& tom = addFriend("Tom");
    friendCreates(tom, "700002");
    tom.client.setRoomOpen(false); // a race under way closes its room
    connect();
    press("openCustomPanel");
    struct Case {
        const char* id;
        const char* says;
    } cases[] = {
        {"123456", "Join Failed: There is no room 123456: check the id with your friend."},
        {"700001", "Join Failed: room 700001 is full."},
        {"700002", "Join Failed: The race in room 700002 has already started."},
    };
    for (const Case& c : cases) {
        // The feedback accumulates. Without the clearing, the second case would find the first
        // one's "Join Failed" at once and the exact comparison below would see both texts.
        lobby->feedbackText->text.clear();
        typeId(c.id);
        // Runs at least one frame, so that the lobby sees the new id before the press.
        pumpFor(0.05);
        press("onClick_JoinRoom");
        ASSERT_TRUE(pump([&] { return feedback().find("Join Failed") != std::string::npos; })) << c.id;
        EXPECT_EQ(feedback(), std::string("\nJoining Room\n") + c.says + "\n");
        EXPECT_TRUE(lobby->ExitButtonCustomRoom->interactable) << c.id;
        EXPECT_EQ(coins(), 0) << c.id;
        // The loop connects once for the three cases, so a refusal must leave both the lobby and
        // the connection usable for the next try.
        EXPECT_EQ(rt.activeSceneIndex(), game::sceneIndex(SceneId::PlayWithFriends));
    }
}

TEST_F(Lobby, ARefusedCreationIsReportedAndCostsNothing) {
    engine::net::RoomServiceSettings oneRoom;
    // Ravi's room uses up the only one allowed, which makes the service refuse the creation below.
    oneRoom.maxRooms = 1;
    startService(oneRoom);
    // startService unloaded the scene that the lobby pointer belonged to, so it is opened and
    // looked up again. Friends are added after this, since startService drops them too.
    SetUp();
    auto& ravi = addFriend("Ravi");
    friendCreates(ravi, "222222");
    connect();
    press("OnClick_CreateRoom");
    ASSERT_TRUE(pump([&] { return feedback().find("Failed") != std::string::npos; }));
    // rfind with position 0 tests for a prefix; the rest is the service's own wording, and the
    // next check asks only that there is some.
    EXPECT_EQ(feedback().rfind("\nCreating Room\nRoom Creattion Failed", 0), 0u) << feedback();
    EXPECT_GT(feedback().size(), std::string("\nCreating Room\nRoom Creattion Failed").size()) << "the service's message";
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(rt.activeSceneIndex(), game::sceneIndex(SceneId::PlayWithFriends)) << "the player may try again";
}

TEST_F(Lobby, RoomIdsAreSixDigitsFrom111111To999998) {
    // The draws can catch an id outside the bounds but do not prove that either bound is reached.
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t id = lobby->CreateId();
        ASSERT_GE(id, 111111);
        ASSERT_LE(id, 999998);
    }
}

TEST_F(Lobby, ALostConnectionGoesHomeWithTheNoticeAndALeaveAskedForDoesNot) {
    connect();
    // A disconnect the client asked for is reported in the lobby and leaves the stored notice flag
    // at 0, so no scene switch follows.
    client().disconnect();
    frame();
    EXPECT_EQ(feedback(), "\n\nDisconnected because:ClientRequest");
    EXPECT_EQ(rt.activeSceneIndex(), game::sceneIndex(SceneId::PlayWithFriends));
    EXPECT_EQ(profile->getInt(game::keys::Disconnected), 0);

    connect();
    // The count includes the connection closed above. Another connect or a friend added earlier in
    // this test would shift the number.
    module->localService()->cutLink(2); // the second link the service saw: this client's
    ASSERT_TRUE(pump([&] { return rt.activeSceneIndex() == game::sceneIndex(SceneId::HomeMenu); }));
    // The flag in the profile carries the news across the scene change; the home menu turns it
    // into the visible notice.
    EXPECT_EQ(profile->getInt(game::keys::Disconnected), 1);
    frame();
    EXPECT_TRUE(shown("ConnectionProblem")) << "the home menu's notice";
}

TEST_F(Lobby, TheNameFieldShowsTheStoredNameAndTheRoomGoesByIt) {
    frame();
    EXPECT_EQ(lobby->playerName->text(), "Asha");
    EXPECT_EQ(client().nickName(), "Asha");
    lobby->SetName("  Rin ");
    frame();
    EXPECT_EQ(profile->getString(game::keys::playerName), "Rin");
    EXPECT_EQ(client().nickName(), "Rin");
    // Trimming leaves nothing of this entry. No frame runs before the check, so SetName itself has
    // to leave the field showing the old name.
    lobby->SetName("   ");
    EXPECT_EQ(lobby->playerName->text(), "Rin") << "a blank entry keeps the name";
}
