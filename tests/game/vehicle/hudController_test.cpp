// hudController: the overlay's opacity with and without a stored "hud", while racing and on the H key.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/canvas_group.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/vehicle/hudController.hpp"

using game::hudController;
using game::raceMonitor;

namespace {

// Runs hudController in a bare runtime with an in-memory profile and made-up SDL key events, then
// compares the canvas group's alpha with the stored "hud" value. A test first writes any stored
// setting, then calls build(), which loads the scene and runs its first frame, and goes on with
// frame() and pressH(). The racing flag is static and outlives a test, so it is cleared both
// before and after each one.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
}

struct Overlay : ::testing::Test {
    engine::Runtime rt;
    engine::Input input;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    engine::CanvasGroup* group = nullptr;
    hudController* hud = nullptr;

    // The services are provided here, before build() loads the scene whose components use them.
    void SetUp() override {
        raceMonitor::racing = false;
        rt.provide<engine::Profile>(profile.get());
        rt.provide<engine::Input>(&input);
        rt.addFrameSystem(input);
    }
    void TearDown() override { raceMonitor::racing = false; }

    void build() {
        rt.sceneList().add(0, "Race", [this](engine::Scene& s) {
            engine::Object& o = s.createObject("HudOverlay");
            group = &o.addComponent<engine::CanvasGroup>(); // fully opaque as the scene leaves it
            hud = &o.addComponent<hudController>();
        });
        rt.loadSceneImmediately(0);
        frame();
    }
    void frame() { rt.frame(1.0f / 60.0f); }
    // Press and release get a frame each, so the next call arrives as a new key press and not as a
    // key still held.
    void pressH() {
        input.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_H));
        frame();
        input.handleEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_H));
        frame();
    }
};

} // namespace

TEST_F(Overlay, WithoutAStoredSettingItStaysHiddenUntilHIsPressed) {
    build();
    EXPECT_EQ(group->alpha, 0.0f);
    raceMonitor::racing = true;
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(group->alpha, 0.0f);
    // Running with the default must not write it to the profile; the key first appears when H is
    // pressed.
    EXPECT_FALSE(profile->hasKey("hud"));

    pressH();
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(hud->hudSetting, 1.0f);
    EXPECT_EQ(profile->getFloat("hud"), 1.0f);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(group->alpha, 1.0f); // racing keeps applying the new setting

    pressH();
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(profile->getFloat("hud"), 0.0f);
}

TEST_F(Overlay, AStoredSettingShowsOnlyOnceTheRaceIsOn) {
    profile->setFloat("hud", 1.0f);
    build();
    // The stored value is already loaded at this point, although the opacity does not follow it
    // until racing is set.
    EXPECT_EQ(hud->hudSetting, 1.0f);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(group->alpha, 0.0f); // the countdown: not racing yet
    raceMonitor::racing = true;
    frame();
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(Overlay, HOutsideTheRaceTogglesTheOpacityAtOnce) {
    build();
    pressH();
    EXPECT_EQ(group->alpha, 1.0f);
    // These frames show that nothing pulls the opacity back to its hidden state while no race is
    // on.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(profile->getFloat("hud"), 1.0f);
}

// Racing applies 0.5 as stored, without rounding. H then takes it to 1, as it does from 0; a fully
// opaque overlay goes to 0 instead.
TEST_F(Overlay, AnInBetweenOpacityGoesToOne) {
    profile->setFloat("hud", 0.5f);
    build();
    raceMonitor::racing = true;
    frame();
    EXPECT_EQ(group->alpha, 0.5f);
    pressH();
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(profile->getFloat("hud"), 1.0f);
}
