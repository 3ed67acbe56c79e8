// The game's screens on a headless runtime, with helpers for the showroom's objects and the profile's keys.
#pragma once

#include <string>

#include "../shell/shell_fixture.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/text.hpp"
#include "game/garage/changeCar.hpp"
#include "game/scenes/scene_table.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"

namespace garagetest {

using game::SceneId;

struct GarageFixture : shelltest::ShellFixture {
    GarageFixture() { game::registerScenes(rt.sceneList()); }

    // Opens the screen and runs its first frame, as a player first sees it.
    void open(SceneId id) {
        rt.loadSceneImmediately(game::sceneIndex(id));
        frame();
    }
    int active() const { return rt.activeSceneIndex(); }
    engine::Object* object(const std::string& name) const { return rt.activeScene()->find(name, true); }
    bool shown(const std::string& name) const {
        const engine::Object* o = object(name);
        return o && o->activeInHierarchy();
    }
    bool shown(const engine::Object* o) const { return o && o->activeInHierarchy(); }
    std::string text(const std::string& name) const {
        const engine::Object* o = object(name);
        const engine::Text* t = o ? o->getComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : "(none)";
    }
    game::changeCar& showroom() const { return *rt.activeScene()->findObjectOfType<game::changeCar>(); }

    // A player past the first run, with this balance.
    void returningPlayer(int coins) {
        profile->setInt(game::keys::isgiven, 2);
        profile->setInt(game::keys::conti, 1);
        profile->setInt(game::keys::NextClicked, 1);
        profile->setInt(game::keys::coins, coins);
    }
    void own(int car) { profile->setInt(game::keys::cars[static_cast<std::size_t>(car)], 1); }
    int coins() const { return profile->getInt(game::keys::coins); }
};

} // namespace garagetest
