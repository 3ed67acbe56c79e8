// Every screen fits every window: each scene of the game's table, laid out headless at four sizes, keeps its
// controls apart and on the screen, its texts inside their boxes, and its previews clear of both.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/audio/sound_bank.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_list.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/leaderBoard.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/race_panels.hpp"
#include "game/scenes/scene_table.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "layout_check.hpp"

namespace {

struct WindowSize {
    int width, height;
};
constexpr WindowSize kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {2400, 800}};

struct ScreenLayout : ::testing::Test {
    engine::Runtime rt;
    engine::Screen screen;
    engine::Input input;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    engine::SoundBank sounds{engine::synth::Detail::LengthOnly};
    std::unique_ptr<engine::UiSystem> ui;

    void SetUp() override {
        rt.provide<engine::Screen>(&screen);
        rt.provide<engine::Profile>(profile.get());
        rt.provide<engine::Input>(&input);
        rt.provide<engine::SoundBank>(&sounds);
        rt.addFrameSystem(input);
        ui = std::make_unique<engine::UiSystem>(rt);
        rt.addFrameSystem(*ui);
        rt.time().fixedDeltaTime = engine::kPhysicsStep;
        game::registerScenes(rt.sceneList());
        profile->setString("playerName", "Player");
    }
    void TearDown() override {
        rt.unloadScenes();
        game::raceMonitor::racing = false;
        game::SmoothFollow::setPlayerCar(nullptr);
        game::leaderBoard::reset();
    }
};

} // namespace

TEST_F(ScreenLayout, EverySceneFitsEveryWindow) {
    ASSERT_FALSE(rt.sceneList().all().empty());
    ASSERT_TRUE(ui->fonts().available()) << "texts cannot be measured without the font";
    std::ostringstream report;
    int checked = 0;
    for (const engine::SceneEntry& entry : rt.sceneList().all()) {
        for (const WindowSize size : kSizes) {
            screen = {size.width, size.height, 1.0f};
            // The mode the menus would have chosen for the scene: a career level, else a quick race.
            const bool career = entry.index == game::sceneIndex(game::SceneId::CheckPointMode);
            game::storeGameMode(*profile, career ? game::GameMode::Career : game::GameMode::QuickRace);
            rt.loadSceneImmediately(entry.index);
            // Two seconds in: splashes still up, the race's countdown running and its screen made.
            for (int i = 0; i < 120 && rt.activeSceneIndex() == entry.index; ++i) rt.frame(1.0f / 60.0f);
            if (rt.activeSceneIndex() != entry.index) continue; // a splash that moved on by itself
            ++checked;
            for (const std::string& p : layoutcheck::problems(*rt.activeScene(), *ui))
                report << "scene " << entry.index << " \"" << entry.name << "\" at " << size.width << "x"
                       << size.height << ": " << p << "\n";
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(report.str().empty()) << report.str();
}

// The race screen in each of its states: racing, paused, choosing a scheme, and over.
TEST_F(ScreenLayout, TheRaceScreenFitsInEveryState) {
    std::ostringstream report;
    const int race = game::sceneIndex(game::SceneId::SingleGame);
    game::storeGameMode(*profile, game::GameMode::QuickRace);
    for (const WindowSize size : kSizes) {
        screen = {size.width, size.height, 1.0f};
        rt.loadSceneImmediately(race);
        for (int i = 0; i < 8 * 60; ++i) rt.frame(1.0f / 60.0f); // the countdown is over
        engine::Scene& s = *rt.activeScene();
        auto* panels = s.findObjectOfType<game::RacePanels>();
        ASSERT_NE(panels, nullptr);
        const auto check = [&](const char* state) {
            rt.frame(1.0f / 60.0f);
            for (const std::string& p : layoutcheck::problems(s, *ui))
                report << state << " at " << size.width << "x" << size.height << ": " << p << "\n";
        };
        check("racing");
        panels->togglePause();
        check("paused");
        panels->openControls();
        check("choosing a scheme");
        panels->togglePause();
        auto* monitor = s.findObjectOfType<game::raceMonitor>();
        auto* counter = monitor->pCar->child(0)->getComponent<game::checkpointManager>();
        counter->lap = 2;
        counter->checkPoint = 0;
        rt.frame(1.0f / 60.0f);
        check("over");
    }
    EXPECT_TRUE(report.str().empty()) << report.str();
}
