// The client over the in-process service: rooms, calls, copies, poses, scene sync and reconnection.
#include "net_rig.hpp"

#include "engine/net/local_service.hpp"
#include "engine/net/net_module.hpp"

using namespace kestrune_test;

namespace {

// Runs several game clients in one process against a shared in-process room service and checks
// what each of them sees. A test adds clients, usually through room(), acts on one of them, then
// pumps frames until another shows the effect or the time runs out. Links are cut and the service
// made unreachable on the shared service, while every client keeps its own runtime and recorder.
// roomSettings has to be changed before the first add(), which builds the service from it. The
// last test does without the fixture and drives a NetModule by its runtime's frames.
struct LocalClients : ::testing::Test {
    RoomServiceSettings roomSettings;
    // Declared before the clients, so it is destroyed after them: their transports come from it.
    std::unique_ptr<LocalService> service;
    std::vector<std::unique_ptr<GameClient>> clients;

    void SetUp() override { roomSettings.playerTtlMs = 20000; }
    GameClient& add(std::string nick, NetClientSettings s = {}) {
        // Built on the first add() and not in SetUp(), so that a test can still change
        // roomSettings; later changes to them do not reach the service.
        if (!service) service = std::make_unique<LocalService>(roomSettings);
        s.serverAddress = "local";
        // The factory reads the service pointer whenever a transport is asked for. The client
        // lives on the heap, so the reference returned here stays valid when the vector grows.
        clients.push_back(std::make_unique<GameClient>(s, [this] { return service->makeTransport(); }, nick));
        return *clients.back();
    }
    std::vector<GameClient*> all() {
        std::vector<GameClient*> r;
        for (auto& c : clients) r.push_back(c.get());
        return r;
    }
    // The list of clients is built anew for each pump, so one added in the middle of a test gets
    // its frames too.
    bool pump(std::function<bool()> done, double s = 3.0) { return pumpUntil(all(), done, s); }
    // n clients in room "123456", the first its creator.
    void room(int n) {
        for (int i = 0; i < n; ++i) add("p" + std::to_string(i + 1));
        for (auto& c : clients) c->client.connectUsingSettings();
        ASSERT_TRUE(pump([&] { return clients[0]->client.isConnected(); }));
        clients[0]->client.createRoom("123456", {4, true, true});
        ASSERT_TRUE(pump([&] { return clients[0]->client.inRoom(); }));
        // One guest at a time: waiting for inRoom() before the next join makes clients[i] actor i
        // + 1, which the tests count on when they ask for car(2) or "entered 3".
        for (int i = 1; i < n; ++i) {
            ASSERT_TRUE(pump([&] { return clients[i]->client.isConnected(); }));
            clients[i]->client.joinRoom("123456");
            ASSERT_TRUE(pump([&] { return clients[i]->client.inRoom(); }));
        }
        // The creator learns of the guests by message, after they themselves know they are in, so
        // its count is awaited before a test looks at the room through it.
        ASSERT_TRUE(pump([&] { return clients[0]->client.currentRoom()->playerCount() == n; }));
    }
};

} // namespace

TEST_F(LocalClients, CreateAndJoinGiveActorsInOrderAndTheCallbacks) {
    room(3);
    // The recorder is attached before connecting, so the connection has to be the very first
    // event.
    EXPECT_EQ(clients[0]->recorder.events[0], "connected");
    EXPECT_TRUE(clients[0]->recorder.has("created"));
    EXPECT_TRUE(clients[0]->recorder.has("entered 3"));
    EXPECT_FALSE(clients[1]->recorder.has("created"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(clients[i]->client.localActorNumber(), i + 1);
    EXPECT_TRUE(clients[0]->client.isMasterClient());
    EXPECT_FALSE(clients[2]->client.isMasterClient());
    EXPECT_EQ(clients[2]->client.currentRoom()->player(2)->nickName, "p2");
}

TEST_F(LocalClients, ACallToAllRunsAtOnceOnTheSenderAndInOrderElsewhere) {
    room(2);
    NetworkView* v = clients[1]->client.instantiate("Car", {}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(v, nullptr);
    // The receiver needs its copy before the call, since the handler that logs it sits on that
    // copy.
    ASSERT_TRUE(pump([&] { return clients[0]->car(2) != nullptr; }));
    // The tag "first" makes the owner's CarProbe call again with "nested". Client 0's copy is not
    // its own and makes no such call, so both logs end with exactly two entries.
    v->rpc("Mark", RpcTarget::All, {std::string("first")});
    // Inside the call, on the sender: the call and the one its handler made.
    EXPECT_EQ(clients[1]->calls, (std::vector<std::string>{"Mark first from 2", "Mark nested from 2"}));
    ASSERT_TRUE(pump([&] { return clients[0]->calls.size() >= 2; }));
    EXPECT_EQ(clients[0]->calls, (std::vector<std::string>{"Mark first from 2", "Mark nested from 2"}));
}

TEST_F(LocalClients, CopiesCarryTheirOwnerAndCreationDataToEveryClientAndLateJoiners) {
    room(2);
    NetValues data{std::string("Zed")};
    NetworkView* v = clients[0]->client.instantiate("Car", {5, 0, 1}, glm::quat(1, 0, 0, 0), 0, data);
    ASSERT_NE(v, nullptr);
    // No pump before this: instantiate() has made the sender's copy, with owner and data already
    // set when its components woke.
    EXPECT_TRUE(clients[0]->car(1)->mineAtAwake);
    EXPECT_EQ(clients[0]->car(1)->dataAtAwake, data);
    ASSERT_TRUE(pump([&] { return clients[1]->car(1) != nullptr; }));
    CarProbe* remote = clients[1]->car(1);
    EXPECT_FALSE(remote->mineAtAwake);
    EXPECT_EQ(remote->dataAtAwake, data);
    EXPECT_EQ(remote->object().transform.position(), glm::vec3(5, 0, 1));
    // The rig's template factory answers null for a name other than "Car", and instantiate()
    // passes that on as null.
    EXPECT_EQ(clients[1]->client.instantiate("NoSuchTemplate", {}, glm::quat(1, 0, 0, 0)), nullptr);

    GameClient& late = add("late");
    late.client.connectUsingSettings();
    ASSERT_TRUE(pump([&] { return late.client.isConnected(); }));
    late.client.joinRoom("123456");
    // The copy was made before this client joined, so it can only come from what the service kept
    // of it.
    ASSERT_TRUE(pump([&] { return late.car(1) != nullptr; }));
    EXPECT_EQ(late.car(1)->dataAtAwake, data);

    // Only the owner may destroy it; then it goes everywhere.
    EXPECT_FALSE(clients[1]->client.destroy(*remote->view));
    clients[0]->client.destroy(*v);
    ASSERT_TRUE(pump([&] { return clients[1]->car(1) == nullptr && late.car(1) == nullptr; }));
}

TEST_F(LocalClients, OtherClientsCopiesFollowTheOwnersPose) {
    room(2);
    NetworkView* v = clients[0]->client.instantiate("Car", {}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(pump([&] { return clients[1]->car(1) != nullptr; }));
    Object& mine = v->object();
    Object& theirs = clients[1]->car(1)->object();
    // Drive along x at 10 units a second for a second; the copy trails by the interpolation delay.
    auto start = std::chrono::steady_clock::now();
    // The position follows the wall clock and not a count of frames, because the pump's frame rate
    // depends on the machine.
    pumpFor(all(), 1.0, [&] {
        float t = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
        mine.transform.setPosition({10.0f * t, 0, 0});
    });
    // The pump calls this lambda after the frames, so the last position set has not been through a
    // frame yet; the bounds below leave room for that.
    float x = mine.transform.position().x;
    float seen = theirs.transform.position().x;
    // At 10 units a second, 3 units behind is 0.3 s of delay and 0.5 ahead is 0.05 s. The check
    // for more than 5 rules out a copy that has hardly moved.
    EXPECT_GT(seen, x - 3.0f);
    EXPECT_LT(seen, x + 0.5f);
    EXPECT_GT(seen, 5.0f);
}

// A car's body moves under a root that stays put: the body's pose is what streams and what the other
// client moves; and a copy that a scene change takes goes from the other clients too.
TEST_F(LocalClients, APoseSourceStreamsItsPoseAndAScenesEndTakesTheCopyAlong) {
    room(2);
    // Both clients need the new factory: each builds its own copy of "Body" from the name alone.
    for (auto& c : clients)
        c->client.setTemplateFactory([](std::string_view name, Scene& s) -> Object* {
            if (name != "Body") return nullptr;
            Object& root = s.createObject("Body");
            NetworkView& view = root.addComponent<NetworkView>();
            view.poseSource = &s.createObject("Chassis", &root);
            return &root;
        });
    NetworkView* v = clients[0]->client.instantiate("Body", {}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(pump([&] { return clients[1]->rt.activeScene()->find("Chassis") != nullptr; }));
    Object* theirs = clients[1]->rt.activeScene()->find("Body");
    auto start = std::chrono::steady_clock::now();
    pumpFor(all(), 0.8, [&] {
        float t = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
        v->poseSource->transform.setPosition({10.0f * t, 0, 0});
    });
    // After 0.8 s the owner's chassis is near x = 8, so 3 leaves ample room for delay while still
    // showing that the child moved.
    EXPECT_GT(theirs->findChild("Chassis")->transform.position().x, 3.0f);
    EXPECT_FLOAT_EQ(theirs->transform.position().x, 0.0f) << "the root stays where it was made";
    NetworkView* shown = theirs->getComponent<NetworkView>();
    EXPECT_GT(shown->shownPoseTime(), 0) << "the moment of the owner's clock the shown pose stands for";

    // Loaded through the runtime and not by loadLevel(), so what goes to the room is the loss of
    // the copy with its scene.
    clients[0]->rt.loadScene(3);
    ASSERT_TRUE(pump([&] { return clients[1]->rt.activeScene()->find("Body") == nullptr; }))
        << "the owner's scene change destroys its copy for the room";
}

TEST_F(LocalClients, MasterOnlyCallsRunNowhereFromOthersAndScenesFollowTheMaster) {
    room(2);
    for (auto& c : clients) c->client.automaticallySyncScene = true;
    NetworkView& sceneView = clients[1]->rt.activeScene()->createObject("monitor").addComponent<NetworkView>(1);
    int started = 0;
    sceneView.onRpc("StartGame", [&](const RpcInfo&, const NetValues&) { ++started; });
    // Checked right away, without a pump: the guest must not run a master-only call even on
    // itself.
    sceneView.rpc("StartGame");
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(sceneView.isMine() == false);

    clients[0]->client.loadLevel(8);
    ASSERT_TRUE(pump([&] { return clients[1]->rt.activeSceneIndex() == 8 && clients[0]->rt.activeSceneIndex() == 8; }));
    // A non-master's load is its own.
    clients[1]->client.loadLevel(3);
    // There is no event to wait for when nothing should happen, so a fixed 0.2 s gives a load that
    // did spread the time to show.
    pumpFor(all(), 0.2);
    EXPECT_EQ(clients[0]->rt.activeSceneIndex(), 8);
    EXPECT_EQ(clients[1]->rt.activeSceneIndex(), 3);
}

namespace {

// A scene object that listens for its call only once it starts, as a race's monitor does.
class StartListener : public Component {
public:
    explicit StartListener(int& heard) : heard(heard) {}
    // Registering in start() and not in awake() leaves a span in which the view exists but has no
    // handler; a call handed out in that span would not be counted.
    void start() override {
        getComponent<NetworkView>()->onRpc("StartGame", [this](const RpcInfo&, const NetValues&) { ++heard; });
    }
    int& heard;
};

} // namespace

// The master loads a scene for the room and calls at once: the others take the call in only after the new
// scene's objects have started, so it reaches its listener instead of getting lost.
TEST_F(LocalClients, ACallRightAfterARoomWideLoadReachesTheNewScenesListener) {
    room(2);
    // Sized once and never grown, since the scene builders below keep pointers to its elements.
    std::vector<int> heard(2, 0);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        int* count = &heard[i];
        // Index 9 is free, as GameClient registers 0 to 8. Both clients need the scene, since each
        // builds it for itself.
        clients[i]->rt.sceneList().add(9, "Race", [count](Scene& s) {
            Object& o = s.createObject("monitor");
            // The same view id on both clients is what ties the master's monitor to the guest's.
            o.addComponent<NetworkView>(1);
            o.addComponent<StartListener>(*count);
        });
        clients[i]->client.automaticallySyncScene = true;
    }
    clients[0]->client.loadLevel(9);
    // Only the master runs frames here, enough for its own monitor to start and listen. The guest
    // runs none, so the load and the call both lie ahead of it when the pump begins.
    clients[0]->frame();
    clients[0]->frame();
    clients[0]->rt.activeScene()->find("monitor")->getComponent<NetworkView>()->rpc("StartGame");
    ASSERT_TRUE(pump([&] { return heard[1] == 1; })) << "the guest's monitor heard the start";
    EXPECT_EQ(heard[0], 1);
    EXPECT_EQ(clients[1]->rt.activeSceneIndex(), 9);
}

TEST_F(LocalClients, TheMasterLeavingHandsTheRoleOn) {
    room(3);
    clients[0]->client.leaveRoom(false);
    ASSERT_TRUE(pump([&] { return clients[1]->client.isMasterClient(); }));
    // No further wait is needed: the pump tests its condition after a whole round of frames, so
    // clients[2] has had its frame as well.
    EXPECT_TRUE(clients[2]->recorder.has("master 2"));
    EXPECT_TRUE(clients[2]->recorder.has("playerLeft 1"));
    EXPECT_TRUE(pump([&] { return clients[0]->recorder.has("left"); }));
}

TEST_F(LocalClients, ALostLinkComesBackWithTheSameActorAndCopies) {
    room(2);
    clients[1]->client.instantiate("Car", {}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(pump([&] { return clients[0]->car(2) != nullptr; }));
    // Made unreachable before the cut, or the client could be back before anyone saw it as
    // inactive.
    service->setReachable(false);
    service->cutLink(2);
    ASSERT_TRUE(pump([&] { return clients[0]->recorder.has("inactive 2"); }));
    EXPECT_TRUE(clients[1]->recorder.has("connectionLost"));
    // The client keeps its room while it tries to return; the call made next relies on that.
    EXPECT_NE(clients[1]->client.currentRoom(), nullptr);
    // A call made while away goes out once back.
    clients[1]->car(2)->view->rpc("Mark", RpcTarget::All, {std::string("away")});
    service->setReachable(true);
    ASSERT_TRUE(pump([&] { return clients[1]->recorder.has("reconnected"); }, 4.0));
    EXPECT_EQ(clients[1]->client.localActorNumber(), 2);
    EXPECT_NE(clients[1]->car(2), nullptr);
    ASSERT_TRUE(pump([&] { return clients[0]->recorder.has("returned 2"); }));
    EXPECT_NE(clients[0]->car(2), nullptr);
    ASSERT_TRUE(pump([&] { return !clients[0]->calls.empty(); }));
    // The tag is "away" and not "first", so no nested call follows, and the held call is the first
    // thing client 0 logs.
    EXPECT_EQ(clients[0]->calls[0], "Mark away from 2");
}

TEST_F(LocalClients, PastTheWindowTheClientIsDisconnectedAndTheSeatGoes) {
    // Set before add(), so the service is built with it. The seat lasts 300 ms and the client
    // tries for 600 ms, so both run out well within the 3 s pumps.
    roomSettings.playerTtlMs = 300;
    NetClientSettings quick;
    quick.reconnectWindowMs = 600;
    add("p1");
    add("p2", quick);
    for (auto& c : clients) c->client.connectUsingSettings();
    ASSERT_TRUE(pump([&] { return clients[1]->client.isConnected(); }));
    clients[0]->client.createRoom("r", {});
    ASSERT_TRUE(pump([&] { return clients[0]->client.inRoom(); }));
    clients[1]->client.joinRoom("r");
    ASSERT_TRUE(pump([&] { return clients[1]->client.inRoom(); }));
    service->setReachable(false);
    service->cutLink(2);
    ASSERT_TRUE(pump([&] { return clients[1]->recorder.has("disconnected ConnectionLost"); }, 3.0));
    // The seat may have gone while the previous pump ran; the recorder keeps old events, so the
    // order of the two does not matter.
    EXPECT_TRUE(pump([&] { return clients[0]->recorder.has("playerLeft 2"); }));
    EXPECT_EQ(clients[1]->client.state(), ClientState::Disconnected);
}

TEST(NetModule, PutsAnInProcessClientIntoTheRuntime) {
    Runtime rt;
    rt.sceneList().add(0, "Scene0", [](Scene&) {});
    rt.loadSceneImmediately(0);
    NetClientSettings s;
    // With this address the module runs a service of its own, which is why localService() must not
    // be null below.
    s.serverAddress = std::string(localServiceAddress);
    {
        // The inner scope ends the module before the runtime, so that the check after it can see
        // the client withdrawn from the runtime's services.
        NetModule module(rt, s);
        ASSERT_EQ(rt.service<NetClient>(), &module.client());
        ASSERT_NE(module.localService(), nullptr);
        module.client().connectUsingSettings();
        // Three frames at most and no sleeping: client and service are both moved on by the
        // runtime's own frames.
        for (int i = 0; i < 3 && !module.client().isConnected(); ++i) rt.frame(1.0f / 60.0f);
        ASSERT_TRUE(module.client().isConnected());
        // An empty name has the service draw a six-digit one, hence the size of 6.
        module.client().createRoom("", {});
        for (int i = 0; i < 3 && !module.client().inRoom(); ++i) rt.frame(1.0f / 60.0f);
        EXPECT_EQ(module.client().currentRoom()->name.size(), 6u);
    }
    EXPECT_EQ(rt.service<NetClient>(), nullptr);
    rt.unloadScenes();
}
