// Losing the window's focus pauses a local race as its pause button would; online races go on.
#include "game/race/pauseGame.hpp"
#include "game/shell/FocusPause.hpp"
#include "shell_fixture.hpp"

using namespace shelltest;

namespace {

// The fixture sets up a race scene at index 0 and a menu at index 1, and registers the focus rule
// on the runtime once, before either is loaded. The scene's builder runs at load, so pause is null
// until scene 0 has been loaded. A test writes "Multiplayer" first, loads, then loses the focus.
struct FocusLoss : ShellFixture {
    game::pauseGame* pause = nullptr;
    FocusLoss() {
        scene(0, "SingleGame", [this](engine::Scene& s) {
            engine::Object& o = s.createObject("Pause");
            pause = &o.addComponent<game::pauseGame>();
            pause->pauseMenu = &s.createObject("PauseMenu");
            pause->pauseMenu->setActive(false);
            pause->pausebutton = &s.createObject("pauseGameFunction");
        });
        scene(1, "HomeMenu");
        game::addFocusPause(rt);
    }
    // The event goes in through the input's own handler, and a frame follows so that the rule has
    // run before a test looks at the result.
    void loseFocus() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        input.handleEvent(e);
        frame();
    }
};

} // namespace

TEST_F(FocusLoss, ALocalRacePausesAsItsPauseButtonWould) {
    profile->setInt("Multiplayer", 11);
    rt.loadSceneImmediately(0);
    frame();
    loseFocus();
    EXPECT_EQ(rt.time().timeScale, 0.0f);
    EXPECT_TRUE(pause->pauseMenu->activeSelf());
    EXPECT_FALSE(pause->pausebutton->activeSelf());
    EXPECT_EQ(lines("window lost the focus: race paused"), 1u);
    loseFocus();
    EXPECT_EQ(lines("window lost the focus: race paused"), 1u) << "a paused race stays as it is";
}

TEST_F(FocusLoss, OnlineRacesAndMenusGoOn) {
    profile->setInt("Multiplayer", 0);
    rt.loadSceneImmediately(0);
    frame();
    loseFocus();
    EXPECT_EQ(rt.time().timeScale, 1.0f) << "the other players' race cannot stop";
    EXPECT_FALSE(pause->pauseMenu->activeSelf());
    profile->setInt("Multiplayer", 11);
    // "Multiplayer" is back at 11, the local value, so the mode cannot be what keeps time running
    // here: the menu scene has no pauseGame. From here on pause still points into the race scene
    // and must not be read.
    rt.loadSceneImmediately(1);
    loseFocus();
    EXPECT_EQ(rt.time().timeScale, 1.0f) << "nothing to pause in a menu";
}
