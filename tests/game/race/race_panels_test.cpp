// One panel at a time on the race screen: the pause menu, the scheme chooser and the result panel never show
// together; the chooser stops a local race and marks the scheme in force; Escape and P pause and resume.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/ui_builders.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/race/pauseGame.hpp"
#include "game/scenes/race_panels.hpp"
#include "game/shared/control_scheme.hpp"
#include "quickrace_fixture.hpp"

namespace {

struct Panels : quickrace_test::QuickRaceFixture {
    engine::Input input;
    std::unique_ptr<engine::UiSystem> ui;
    void SetUp() override {
        QuickRaceFixture::SetUp();
        rt.provide<engine::Input>(&input);
        rt.addFrameSystem(input);
        ui = std::make_unique<engine::UiSystem>(rt);
        rt.addFrameSystem(*ui);
        load(0);
        frames(2);
        ASSERT_NE(screen().panels, nullptr);
    }
    game::SingleGameScreen& screen() { return *built.screen; }
    bool shown(const engine::Object* o) const { return o && o->activeInHierarchy(); }
    int panelsShown() {
        int n = 0;
        for (engine::Object* p :
             {screen().pauseMenu, screen().controlPanel, screen().gameoverPanel, screen().notReadyPanel})
            n += shown(p) ? 1 : 0;
        return n;
    }
    void tap(SDL_Scancode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = key;
        input.handleEvent(e);
        frames(1);
        e.type = SDL_KEYUP;
        input.handleEvent(e);
        frames(1);
    }
    void press(const char* name) {
        engine::Object* o = scene().find(name);
        ASSERT_NE(o, nullptr) << name;
        o->getComponent<engine::Button>()->press();
        frames(1);
    }
    void finish() {
        auto& me = counter(*monitor().pCar->getComponent<game::Drive>());
        game::raceMonitor::racing = true;
        me.lap = 2;
        me.checkPoint = 0;
        me.timeEntered = static_cast<float>(rt.time().time);
        frames(2);
    }
};

} // namespace

TEST_F(Panels, EscapeAndPPauseAndResumeTheRace) {
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P}) {
        tap(key);
        EXPECT_TRUE(shown(screen().pauseMenu)) << SDL_GetScancodeName(key);
        EXPECT_EQ(rt.time().timeScale, 0.0f);
        tap(key);
        EXPECT_FALSE(shown(screen().pauseMenu));
        EXPECT_EQ(rt.time().timeScale, 1.0f);
    }
}

// While the car is driven the arrows steer and never wander through the buttons; in the pause menu they move
// the focus from button to button.
TEST_F(Panels, TheArrowsSteerWhileDrivingAndMoveTheFocusInThePauseMenu) {
    tap(SDL_SCANCODE_DOWN);
    tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(ui->focus(), nullptr);
    tap(SDL_SCANCODE_P);
    ASSERT_TRUE(shown(screen().pauseMenu));
    tap(SDL_SCANCODE_DOWN);
    ASSERT_NE(ui->focus(), nullptr);
    const engine::Object* first = &ui->focus()->object();
    EXPECT_TRUE(first->parent() == screen().pauseMenu) << first->name;
    tap(SDL_SCANCODE_DOWN);
    EXPECT_NE(&ui->focus()->object(), first);
}

TEST_F(Panels, TheChooserStopsTheRaceMarksTheSchemeAndReplacesThePauseMenu) {
    profile->setInt("Controls", 1);
    tap(SDL_SCANCODE_ESCAPE); // paused first: the chooser takes the menu's place
    press("OpenControlPanel");
    EXPECT_TRUE(shown(screen().controlPanel));
    EXPECT_FALSE(shown(screen().pauseMenu));
    EXPECT_EQ(panelsShown(), 1);
    EXPECT_EQ(rt.time().timeScale, 0.0f) << "a local race waits while the player chooses";
    const auto color = [&](const char* name) {
        return scene().find(name)->getComponent<engine::Panel>()->color;
    };
    EXPECT_NE(color("SelectTiltAutoControl"), engine::uiStyle::buttonColor)
        << "the scheme in force stands out";
    EXPECT_EQ(color("SelectArrowControl"), engine::uiStyle::buttonColor);

    press("SelectArrowControl");
    EXPECT_EQ(profile->getInt("Controls"), 0);
    EXPECT_EQ(panelsShown(), 0);
    EXPECT_EQ(rt.time().timeScale, 1.0f);
    EXPECT_TRUE(shown(screen().pauseButton));

    // Opened from a running race, it stops it too; Escape closes it and the race goes on.
    press("OpenControlPanel");
    EXPECT_EQ(rt.time().timeScale, 0.0f);
    EXPECT_NE(color("SelectArrowControl"), engine::uiStyle::buttonColor) << "now the arrows are in force";
    EXPECT_EQ(color("SelectTiltAutoControl"), engine::uiStyle::buttonColor);
    tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(panelsShown(), 0);
    EXPECT_EQ(rt.time().timeScale, 1.0f);
}

TEST_F(Panels, TheResultPanelShowsAloneAndTheRaceScreenPutsItsControlsAway) {
    finish();
    ASSERT_TRUE(shown(screen().gameoverPanel));
    EXPECT_FALSE(shown(screen().pauseButton));
    EXPECT_FALSE(shown(scene().find("OpenControlPanel")));
    EXPECT_FALSE(shown(screen().drivingButtons));
    // No pause over it, by key or by anyone else's request (a window losing focus).
    tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(panelsShown(), 1);
    screen().panels->pause->pauseGameFunction();
    frames(1);
    EXPECT_EQ(panelsShown(), 1);
    EXPECT_EQ(rt.time().timeScale, 1.0f);
    // The not-ready notice takes the panel's place while it is up, and gives it back.
    screen().notReadyPanel->setActive(true);
    frames(1);
    EXPECT_EQ(panelsShown(), 1);
    EXPECT_TRUE(shown(screen().notReadyPanel));
    monitor().CloseNotReadyPanel();
    frames(1);
    EXPECT_TRUE(shown(screen().gameoverPanel));
    EXPECT_EQ(panelsShown(), 1);
}
