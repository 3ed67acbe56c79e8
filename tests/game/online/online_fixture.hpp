// The game as it runs online, headless: its scenes, profile, UI and a multiplayer client on the in-process
// room service, with friends (bare clients of the same service, each in a runtime of its own) to share rooms.
#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "../shell/shell_fixture.hpp"
#include "engine/core/template_registry.hpp"
#include "engine/net/net_module.hpp"
#include "engine/net/network_view.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/online/room_server.hpp"
#include "game/race/leaderBoard.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/scene_table.hpp"
#include "game/shared/online_names.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/NetworkedPlayer.hpp"
#include "tests/engine/net/net_rig.hpp"

namespace onlinetest {

using game::SceneId;
using namespace std::chrono_literals;

struct OnlineFixture : shelltest::ShellFixture {
    std::unique_ptr<engine::net::NetModule> module;
    std::vector<std::unique_ptr<kestrune_test::GameClient>> friends;

    OnlineFixture() {
        game::registerScenes(rt.sceneList());
        startService();
        profile->setString(game::keys::playerName, "Asha");
        profile->setInt(game::keys::Multiplayer, 0);
        profile->setInt(game::keys::Controls, 1);
    }
    ~OnlineFixture() override {
        rt.unloadScenes(); // the scenes' listeners and copies go before the client
        friends.clear();
        module.reset();
        game::raceMonitor::racing = false;
        game::NetworkedPlayer::localPlayerInstance = nullptr;
        game::leaderBoard::reset();
    }

    engine::net::NetClient& client() { return module->client(); }

    // The client and the in-process service its rooms are on, as the run wires them; anew, with the scene
    // and the friends gone, when asked again.
    void startService(engine::net::RoomServiceSettings rooms = {}, engine::net::NetClientSettings s = {}) {
        rt.unloadScenes();
        friends.clear();
        module.reset();
        s.serverAddress = std::string(engine::net::localServiceAddress);
        module = std::make_unique<engine::net::NetModule>(rt, s, std::move(rooms));
        module->client().setTemplateFactory([](std::string_view name, engine::Scene& scene) -> engine::Object* {
            engine::TemplateRegistry& registry = engine::templates(scene);
            return registry.has(name) ? registry.instantiate(name, scene) : nullptr;
        });
    }

    // A friend: a bare client of the same service; the cars it creates are a view and nothing else.
    kestrune_test::GameClient& addFriend(const std::string& nick) {
        engine::net::NetClientSettings s;
        s.serverAddress = std::string(engine::net::localServiceAddress);
        engine::net::LocalService* service = module->localService();
        friends.push_back(std::make_unique<kestrune_test::GameClient>(
            s, [service] { return service->makeTransport(); }, nick));
        kestrune_test::GameClient& f = *friends.back();
        f.client.setTemplateFactory([](std::string_view name, engine::Scene& scene) -> engine::Object* {
            engine::Object& o = scene.createObject(std::string(name));
            o.addComponent<engine::net::NetworkView>();
            return &o;
        });
        return f;
    }
    // Game frames and the friends' frames, until the condition holds (wall-clock seconds).
    bool pump(const std::function<bool()>& done, double seconds = 3.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
            for (auto& f : friends) f->frame();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // The client's callbacks alone, without a frame: what they did is still on screen, before the scene
    // switch they may have asked for.
    bool pollUntil(const std::function<bool()>& done, double seconds = 3.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            client().poll();
            for (auto& f : friends) f->frame();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    void pumpFor(double seconds) {
        pump([] { return false; }, seconds);
    }

    void open(SceneId id) {
        rt.loadSceneImmediately(game::sceneIndex(id));
        frame();
    }
    engine::Object* find(const std::string& name) const { return rt.activeScene()->find(name); }
    engine::Text* text(const std::string& name) const {
        engine::Object* o = find(name);
        return o ? o->getComponent<engine::Text>() : nullptr;
    }
    bool shown(const std::string& name) const {
        engine::Object* o = find(name);
        return o && o->activeInHierarchy();
    }
    int coins() const { return profile->getInt(game::keys::coins); }

    // The friend connected and in a room of its own, of `size` players.
    void friendCreates(kestrune_test::GameClient& f, const std::string& room, int size = 4) {
        f.client.connectUsingSettings();
        ASSERT_TRUE(pump([&] { return f.client.isConnected(); }));
        f.client.createRoom(room, {size, true, true});
        ASSERT_TRUE(pump([&] { return f.client.inRoom(); }));
    }
    void connect() {
        game::prepareRoomServer(rt);
        client().connectUsingSettings();
        ASSERT_TRUE(pump([&] { return client().isConnected(); }));
    }
};

} // namespace onlinetest
