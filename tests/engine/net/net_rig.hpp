// A game client for tests: its own runtime with a few scenes, a NetClient, a template "Car", and a
// listener that records every callback.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/net/net_client.hpp"
#include "engine/net/net_frame_system.hpp"
#include "engine/net/network_view.hpp"

namespace kestrune_test {

using namespace engine;
using namespace engine::net;

// Records what a copy's components see: ownership at creation, and the calls that reach it.
class CarProbe : public Component {
public:
    // Refers to the client's own list, so all the cars of one client log into it in the order the
    // calls ran.
    explicit CarProbe(std::vector<std::string>& calls) : calls(calls) {}
    // Ownership and data are copied here, not read later, so that a test can tell whether they
    // were already set when the component woke.
    void awake() override {
        view = getComponent<NetworkView>();
        mineAtAwake = view->isMine();
        dataAtAwake = view->instantiationData;
        view->onRpc("Mark", [this](const RpcInfo& info, const NetValues& args) {
            // Without arguments the tag is empty. A first argument that is not a string makes
            // std::get throw, so callers of "Mark" pass a string or nothing.
            std::string tag = args.empty() ? "" : std::get<std::string>(args[0]);
            calls.push_back("Mark " + tag + " from " + std::to_string(info.senderActor));
            // Logged before the nested call is made, so "first" precedes "nested" on the sender.
            // The nested tag differs from "first", which ends the chain after one step.
            if (tag == "first" && view->isMine()) view->rpc("Mark", RpcTarget::All, {std::string("nested")});
        });
    }
    // Null until awake() has run.
    NetworkView* view = nullptr;
    bool mineAtAwake = false;
    NetValues dataAtAwake;
    std::vector<std::string>& calls;
};

// Each callback becomes one line of text, with the actor number or error name at its end, such as
// "entered 3". Tests compare whole lines, so a change of wording here breaks them.
struct Recorder : NetListener {
    std::vector<std::string> events;
    void add(std::string e) { events.push_back(std::move(e)); }
    void onConnectedToMaster() override { add("connected"); }
    void onCreatedRoom() override { add("created"); }
    void onCreateRoomFailed(NetError c, std::string_view) override { add("createFailed " + std::string(errorName(c))); }
    void onJoinedRoom() override { add("joined"); }
    void onJoinRoomFailed(NetError c, std::string_view) override { add("joinFailed " + std::string(errorName(c))); }
    void onLeftRoom() override { add("left"); }
    void onDisconnected(DisconnectCause c) override { add("disconnected " + std::string(causeName(c))); }
    void onPlayerEnteredRoom(const NetPlayer& p) override { add("entered " + std::to_string(p.actorNumber)); }
    void onPlayerLeftRoom(const NetPlayer& p) override { add("playerLeft " + std::to_string(p.actorNumber)); }
    void onPlayerInactive(const NetPlayer& p) override { add("inactive " + std::to_string(p.actorNumber)); }
    void onPlayerReturned(const NetPlayer& p) override { add("returned " + std::to_string(p.actorNumber)); }
    void onMasterClientSwitched(const NetPlayer& p) override { add("master " + std::to_string(p.actorNumber)); }
    void onConnectionLost() override { add("connectionLost"); }
    void onReconnected() override { add("reconnected"); }
    void onServerNotice(NetError c, std::string_view) override { add("notice " + std::string(errorName(c))); }
    // Matches a whole line anywhere in the history. Nothing is ever cleared, so an event from
    // early in a test still counts later.
    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

class GameClient {
public:
    GameClient(NetClientSettings settings, NetClient::TransportFactory transports, std::string nick)
        : client(std::move(settings), std::move(transports)), system(client) {
        for (int i = 0; i <= 8; ++i) rt.sceneList().add(i, "Scene" + std::to_string(i), [](Scene&) {});
        // A scene is active from the start, so the template factory has one to create objects in.
        rt.loadSceneImmediately(0);
        rt.log().addSink(std::make_shared<ConsoleSink>(false)); // the client's warnings, for a failing test's story
        client.attach(&rt);
        rt.provide<NetClient>(&client);
        rt.addFrameSystem(system);
        client.addListener(&recorder);
        client.setNickName(std::move(nick));
        client.setTemplateFactory([this](std::string_view name, Scene& s) -> Object* {
            if (name != "Car") return nullptr;
            Object& o = s.createObject("Car");
            // Added before CarProbe, whose awake() looks the view up and uses it without a check.
            o.addComponent<NetworkView>();
            o.addComponent<CarProbe>(calls);
            return &o;
        });
    }
    // Members go in reverse order, so calls and recorder would be gone before the client and the
    // runtime. The listener is taken off and the scenes unloaded while everything they refer to
    // still lives.
    ~GameClient() {
        client.removeListener(&recorder);
        rt.unloadScenes();
        rt.removeFrameSystem(system);
    }
    // Game time moves on by 1/60 s per call, however much real time has passed.
    void frame() { rt.frame(1.0f / 60.0f); }
    std::vector<CarProbe*> cars() {
        std::vector<CarProbe*> r;
        // Only objects tagged "Untagged" are searched; a car given another tag would be missed
        // here and in car().
        if (Scene* s = rt.activeScene())
            for (Object* o : s->findAllWithTag("Untagged"))
                if (auto* p = o->getComponent<CarProbe>()) r.push_back(p);
        return r;
    }
    // Null when this client has no copy of that owner, which is how tests wait for a copy to come
    // or go. With several, the first found is returned.
    CarProbe* car(int owner) {
        for (CarProbe* p : cars())
            if (p->view->ownerActor == owner) return p;
        return nullptr;
    }

    // Declared first and so destroyed last, after the client and the frame system that were
    // attached to it.
    Runtime rt;
    NetClient client;
    NetFrameSystem system;
    Recorder recorder;
    std::vector<std::string> calls;
};

// Runs frames of every client (about 60 a second) until the condition holds or the time is up.
inline bool pumpUntil(std::vector<GameClient*> clients, std::function<bool()> done, double seconds = 5.0,
                      std::function<void()> between = {}) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (GameClient* c : clients) c->frame();
        // Runs after the frames, so what it changes is first seen by the next round.
        if (between) between();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more after the time is up; with zero seconds no frame runs and this alone
    // decides.
    return done();
}

inline void pumpFor(std::vector<GameClient*> clients, double seconds, std::function<void()> between = {}) {
    pumpUntil(clients, [] { return false; }, seconds, between);
}

} // namespace kestrune_test
