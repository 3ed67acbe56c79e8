// The start screen leads to the playable modes and stores the mode their buttons stand for.
#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/button.hpp"
#include "game/scenes/scene_table.hpp"

TEST(StartScreen, FreeDriveButtonOpensTheTownInQuickRaceMode) {
    engine::Runtime rt;
    auto profile = engine::Profile::inMemory();
    rt.provide<engine::Profile>(profile.get());
    game::registerScenes(rt.sceneList());
    rt.loadSceneImmediately(0);
    engine::Object* button = rt.activeScene()->find("FREE DRIVE");
    ASSERT_NE(button, nullptr);
    button->getComponent<engine::Button>()->press();
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(rt.activeSceneName(), "LowPolyCity");
    EXPECT_EQ(profile->getInt("Multiplayer"), 11);
    rt.unloadScenes();
}
