// A runtime with input and the UI system, one empty scene with a canvas, and hand-made pointer events.
#pragma once

#include <SDL_events.h>

#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui_builders.hpp"
#include "engine/ui/ui_system.hpp"

namespace uitest {

using namespace engine;

// Sets up a small engine for UI tests: a 1280 by 720 screen, the input and the UI system
// registered with the runtime, and one loaded scene holding a canvas. The helpers build SDL events
// by hand and pass them straight to the input, without SDL's event queue or a window. Sending an
// event and running a frame are separate steps, so a test can send several events into one frame;
// tap, type and click run their frames themselves.
struct UiFixture : ::testing::Test {
    Runtime rt;
    Screen screen{1280, 720, 1.0f};
    Input input;
    UiSystem ui{rt};
    Scene* scene = nullptr;
    Canvas* canvas = nullptr;

    UiFixture() {
        rt.provide<Screen>(&screen);
        rt.provide<Input>(&input);
        rt.addFrameSystem(input);
        rt.addFrameSystem(ui);
        rt.sceneList().add(0, "UiTest", [](Scene&) {});
        rt.loadSceneImmediately(0);
        scene = rt.activeScene();
        canvas = &makeCanvas(*scene, "Canvas");
    }
    // Scenes go first, while the UI system, input and screen they may use still exist; as members,
    // these are destroyed only after this body.
    ~UiFixture() override { rt.unloadScenes(); }

    Object& root() { return canvas->object(); }
    void frame() { rt.frame(1.0f / 60.0f); }

    // Points are UI pixels (from the bottom-left); SDL wants window pixels from the top-left.
    int sdlY(float y) const { return static_cast<int>(static_cast<float>(screen.height) - y); }
    void send(const SDL_Event& e) { input.handleEvent(e); }
    void mouse(bool down, glm::vec2 p) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(p.x);
        e.button.y = sdlY(p.y);
        send(e);
    }
    void mouseMove(glm::vec2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(p.x);
        e.motion.y = sdlY(p.y);
        send(e);
    }
    void finger(Uint32 type, SDL_FingerID id, glm::vec2 p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window, so (100, 100) becomes about 0.078
        // across and 620 / 720 = 0.861 down.
        e.tfinger.x = p.x / static_cast<float>(screen.width);
        e.tfinger.y = (static_cast<float>(screen.height) - p.y) / static_cast<float>(screen.height);
        send(e);
    }
    void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        send(e);
    }
    void tap(SDL_Scancode code) {
        key(code, true);
        frame();
        key(code, false);
        frame();
    }
    void type(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event starts zeroed and the last byte is never written, so the text stays
        // terminated; longer text is cut.
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        send(e);
        frame();
    }
    void click(glm::vec2 p) {
        mouse(true, p);
        frame();
        mouse(false, p);
        frame();
    }
};

} // namespace uitest
