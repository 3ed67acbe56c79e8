// The race HUD: its camera and speedometer wiring, and its buttons and keys reached as a player would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_builders.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/scenes/race_hud.hpp"
#include "game/vehicle/CalculateSpeed.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "game/vehicle/hudController.hpp"

using game::SmoothFollow;

namespace {

// Puts the race HUD in a small runtime with two cars and works it through made-up SDL events.
// Input takes an event, the next frame lets the UI and the HUD act on it, and the test then reads
// the camera's state or the stored profile. The scene is built inside SetUp, so whatever shapes
// it, such as withPauseMenu, has to be set before Hud::SetUp runs.
struct Hud : ::testing::Test {
    engine::Runtime rt;
    engine::Screen screen;
    engine::Input input;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    std::unique_ptr<engine::UiSystem> ui;
    game::RaceHud hud;
    engine::Object* body = nullptr;
    engine::Object* otherBody = nullptr;
    bool withPauseMenu = false; // the scene's own canvas, with a menu over the whole screen
    engine::Object* menu = nullptr;

    void SetUp() override {
        rt.provide<engine::Screen>(&screen);
        rt.provide<engine::Profile>(profile.get());
        rt.provide<engine::Input>(&input);
        rt.addFrameSystem(input);
        ui = std::make_unique<engine::UiSystem>(rt);
        rt.addFrameSystem(*ui);
        rt.sceneList().add(0, "Race", [this](engine::Scene& s) {
            // The other car is made first, at x = 0, and the player's second, at x = 5, so a
            // camera that simply took the first car would be caught.
            for (int i = 0; i < 2; ++i) {
                engine::Object& root = s.createObject(i == 0 ? "Other" : "Player");
                engine::Object& b = s.createObject("Body", &root);
                b.tag = "car";
                b.transform.setLocalPosition(glm::vec3(5.0f * i, 0.5f, 0.0f));
                (i == 0 ? otherBody : body) = &b;
            }
            engine::Object* sceneCanvas = nullptr;
            if (withPauseMenu) {
                sceneCanvas = &engine::makeCanvas(s, "Canvas").object();
                menu =
                    &engine::makePanel(*sceneCanvas, engine::stretch(), glm::vec4(0, 0, 0, 0.5f), "PauseMenu")
                         .object();
            }
            // The HUD is added after the menu, yet the menu has to stay on top of it; HudUnderMenu
            // checks that.
            hud = game::addRaceHud(s, *body, sceneCanvas);
        });
        rt.loadSceneImmediately(0);
        frame();
    }
    void TearDown() override {
        rt.unloadScenes();
        // ui is declared after rt and so destroyed before it; removing it here keeps rt from
        // holding a pointer to a dead system.
        rt.removeFrameSystem(*ui);
        // A static pointer into the scene just unloaded; left set, it would dangle into the next
        // test.
        SmoothFollow::playerCar = nullptr;
    }
    void frame() { rt.frame(1.0f / 60.0f); }

    glm::vec2 centreOf(engine::Object* o) { return o->getComponent<engine::UiRect>()->rect().center(); }
    // Press and release go in with a frame after each, so the UI sees the button go down and then
    // come up at the same point.
    void click(glm::vec2 uiPoint) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = static_cast<int>(uiPoint.x);
        // On a screen 720 high, a UI point at y = 700 becomes 20 in the event.
        e.button.y = static_cast<int>(screen.height - uiPoint.y); // windows count from the top
        input.handleEvent(e);
        frame();
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        input.handleEvent(e);
        frame();
    }
    // The release matters as much as the press: without it a second tap of the same key, as in
    // KeysMirrorTheButtons, would find the key still held.
    void tap(SDL_Scancode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = key;
        input.handleEvent(e);
        frame();
        e.type = SDL_KEYUP;
        input.handleEvent(e);
        frame();
    }
};

struct HudUnderMenu : Hud {
    void SetUp() override {
        // Set before the base SetUp, which loads the scene and reads the flag while doing so.
        withPauseMenu = true;
        Hud::SetUp();
    }
};

} // namespace

TEST_F(HudUnderMenu, TheScenesMenuCoversTheHudAndTakesItsTaps) {
    // Starts as the opposite of what is expected, so the check below passes only if raycast wrote
    // to it.
    bool blocked = false;
    EXPECT_EQ(ui->raycast(centreOf(hud.changeViewButton), &blocked), nullptr); // a plain panel: no handler
    EXPECT_TRUE(blocked);
    click(centreOf(hud.changeViewButton));
    // -1 is the value FP opens with, so the click changed nothing.
    EXPECT_EQ(hud.follow->FP, -1);

    menu->setActive(false); // resumed: the HUD is reachable again
    frame();
    click(centreOf(hud.changeViewButton));
    EXPECT_EQ(hud.follow->FP, 1);
}

TEST_F(Hud, WiresTheCameraAndTheSpeedometerToThePlayersCar) {
    EXPECT_EQ(SmoothFollow::playerCar, &body->transform);
    ASSERT_NE(hud.camera, nullptr);
    EXPECT_EQ(hud.camera->tag, "MainCamera");
    EXPECT_EQ(engine::Camera::main(*rt.activeScene()), hud.camera->getComponent<engine::Camera>());
    EXPECT_EQ(hud.follow->index, 1); // the list holds both cars; the player's is followed
    ASSERT_NE(hud.speed, nullptr);
    EXPECT_EQ(rt.activeScene()->find("speed"), hud.speed);
    EXPECT_NE(hud.speed->getComponent<engine::Text>(), nullptr);
    // The speedometer reads from the car's root, the body's parent, while the camera follows the
    // body itself.
    EXPECT_EQ(hud.speedometer, body->parent()->getComponent<game::CalculateSpeed>());
    // The camera opens behind the car, looking at it.
    const glm::vec3 toCar = glm::normalize(body->transform.position() - hud.camera->transform.position());
    // A dot product above 0.99 means the camera points within about 8 degrees of the car.
    EXPECT_GT(glm::dot(hud.camera->transform.forward(), toCar), 0.99f);
}

TEST_F(Hud, ButtonsAreHitWhereTheyAreDrawnAndActOnClick) {
    auto* view = hud.changeViewButton->getComponent<engine::Button>();
    auto* next = hud.nextCarButton->getComponent<engine::Button>();
    ASSERT_TRUE(view && next);
    EXPECT_EQ(ui->raycast(centreOf(hud.changeViewButton)), view);
    EXPECT_EQ(ui->raycast(centreOf(hud.nextCarButton)), next);
    EXPECT_TRUE(view->isInteractable());

    click(centreOf(hud.changeViewButton));
    // The view flips between -1 and 1, and the new value is stored in the profile as well.
    EXPECT_EQ(hud.follow->FP, 1);
    EXPECT_EQ(profile->getInt("FP"), 1);

    click(centreOf(hud.nextCarButton));
    EXPECT_EQ(hud.follow->index, 0); // two cars: wraps from the player's back to the first
}

TEST_F(Hud, NotInteractableButtonIgnoresClicks) {
    auto* view = hud.changeViewButton->getComponent<engine::Button>();
    view->interactable = false;
    frame();
    EXPECT_FALSE(view->isInteractable());
    click(centreOf(hud.changeViewButton));
    EXPECT_EQ(hud.follow->FP, -1);
    // The key is absent altogether, so neither opening the HUD nor the ignored click wrote it.
    EXPECT_FALSE(profile->hasKey("FP"));
}

TEST_F(Hud, InvisibleOverlayLetsTapsThrough) {
    engine::Object& overlay = hud.hud->object();
    auto* group = overlay.getComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0.0f);
    // Starts true to show that raycast clears it. Unlike the menu panel, which has no handler but
    // still blocks, this overlay must do neither.
    bool blocked = true;
    EXPECT_EQ(ui->raycast(centreOf(&overlay), &blocked), nullptr);
    EXPECT_FALSE(blocked);
}

TEST_F(Hud, KeysMirrorTheButtons) {
    tap(SDL_SCANCODE_C);
    EXPECT_EQ(hud.follow->FP, 1);
    tap(SDL_SCANCODE_C);
    EXPECT_EQ(hud.follow->FP, -1);
    // Switching back stores -1; it does not remove the key.
    EXPECT_EQ(profile->getInt("FP"), -1);
    // With two cars the index goes from 1 to 0, and the next tap brings it back to 1.
    tap(SDL_SCANCODE_N);
    EXPECT_EQ(hud.follow->index, 0);
    tap(SDL_SCANCODE_N);
    EXPECT_EQ(hud.follow->index, 1);
}
