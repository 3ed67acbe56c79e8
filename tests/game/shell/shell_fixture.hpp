// A runtime as the game runs it, without window or sound: profile, input, UI, displays, settings and a log
// sink; frames of fixed length and helpers to press buttons by name.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "engine/app/displays.hpp"
#include "engine/app/settings.hpp"
#include "engine/audio/sound_bank.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_system.hpp"

namespace shelltest {

struct ShellFixture : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    std::shared_ptr<engine::MemorySink> logged = std::make_shared<engine::MemorySink>();
    engine::Screen screen{1280, 720, 1.0f};
    engine::Input input;
    engine::UiSystem ui{rt};
    engine::HeadlessDisplays displays;
    engine::Settings settings;
    engine::SoundBank sounds{engine::synth::Detail::LengthOnly};

    ShellFixture() {
        rt.provide<engine::Profile>(profile.get());
        rt.provide<engine::Screen>(&screen);
        rt.provide<engine::Displays>(&displays);
        rt.provide<engine::Settings>(&settings);
        rt.provide<engine::SoundBank>(&sounds);
        input.provideTo(rt);
        rt.addFrameSystem(input);
        rt.addFrameSystem(ui);
        rt.log().addSink(logged);
    }
    ~ShellFixture() override {
        rt.unloadScenes();
        rt.removeFrameSystem(ui);
        rt.removeFrameSystem(input);
    }

    // A scene of the given id built by `build`.
    void scene(int index, const std::string& name, std::function<void(engine::Scene&)> build = {}) {
        rt.sceneList().add(
            index, name, build ? std::move(build) : [](engine::Scene&) {});
    }

    void frame() { rt.frame(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until the condition holds or `seconds` of game time passed; true when it held.
    bool runUntil(const std::function<bool()>& done, double seconds = 10.0) {
        const double end = rt.time().time + seconds;
        while (!done()) {
            if (rt.time().time > end) return false;
            frame();
        }
        return true;
    }
    // Seconds of game time until the active scene is `index` (a large number when it never comes).
    double secondsUntilScene(int index, double limit = 20.0) {
        const double from = rt.time().time;
        if (!runUntil([&] { return rt.activeSceneIndex() == index; }, limit)) return 1e9;
        return rt.time().time - from;
    }

    engine::Button* button(const std::string& name) {
        engine::Object* o = rt.activeScene() ? rt.activeScene()->find(name) : nullptr;
        return o ? o->getComponent<engine::Button>() : nullptr;
    }
    // Presses the active button of that object name; fails the test when there is none.
    void press(const std::string& name) {
        engine::Button* b = button(name);
        ASSERT_NE(b, nullptr) << "no active button " << name;
        ASSERT_TRUE(b->isInteractable()) << name << " is not interactable";
        b->press();
    }
    void tapKey(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        input.handleEvent(e);
        frame();
        e.type = SDL_KEYUP;
        input.handleEvent(e);
        frame();
    }
    std::size_t lines(std::string_view text) const { return logged->count(text); }
    // Log lines that begin so.
    std::vector<std::string> linesStarting(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& e : logged->entries())
            if (e.line.rfind(prefix, 0) == 0) out.push_back(e.line);
        return out;
    }
};

} // namespace shelltest
