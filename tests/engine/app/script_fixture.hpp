// Small scenes for player scripts: a runtime with input, UI and an in-memory profile, two scenes of
// buttons and a field, and a loop that steps the script and the frames as the application does.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/app/script_runner.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_builders.hpp"
#include "engine/ui/ui_system.hpp"

namespace scripttest {

using namespace engine;

struct ScriptScene : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    Runtime rt;
    Screen screen{1280, 720, 1.0f};
    Input input;
    UiSystem ui{rt};
    std::unique_ptr<Profile> profile = Profile::inMemory();
    ScriptCommands commands = ScriptCommands::builtins();
    std::map<std::string, std::string> environment;
    int plays = 0;

    // Scene 0 "Menu": a Play button (object "PlayButton") that counts and opens scene 1, a Quit button,
    // a locked Shop button, and a name field. Scene 1 "Race": a "Lap 1" text and a Back button.
    ScriptScene() {
        rt.provide<Screen>(&screen);
        rt.provide<Input>(&input);
        rt.provide<Profile>(profile.get());
        rt.addFrameSystem(input);
        rt.addFrameSystem(ui);
        rt.sceneList().add(0, "Menu", [this](Scene& s) {
            Object& root = makeCanvas(s).object();
            makeText(root, rectAt(AnchorPreset::Top, {0, -40}, {600, 60}), "Main Menu", 32, glm::vec4(1));
            makeButton(
                root, rectAt(AnchorPreset::Center, {0, 100}, {300, 60}), "Play",
                [this] {
                    ++plays;
                    rt.loadScene(1);
                },
                "PlayButton");
            makeButton(
                root, rectAt(AnchorPreset::Center, {0, 0}, {300, 60}), "Quit", [this] { rt.quit(); },
                "QuitApplication");
            makeButton(
                root, rectAt(AnchorPreset::Center, {0, -100}, {300, 60}), "Shop", [] {}, "Shop")
                .interactable = false;
            makeInputField(root, rectAt(AnchorPreset::Center, {0, -200}, {300, 60}), "Your name", 24,
                           "NameField");
        });
        rt.sceneList().add(1, "Race", [](Scene& s) {
            Object& root = makeCanvas(s).object();
            makeText(root, rectAt(AnchorPreset::Top, {0, -40}, {600, 60}), "Lap 1", 32, glm::vec4(1));
            makeButton(
                root, rectAt(AnchorPreset::Center, {0, 0}, {300, 60}), "Back", [] {}, "Back");
        });
        rt.loadSceneImmediately(0);
    }
    ~ScriptScene() override { rt.unloadScenes(); }

    struct Outcome {
        ScriptRunner::State state;
        std::string out;
        std::string err;
        std::uint64_t frames;
    };

    // Loads and plays a script, a frame after each step, as the headless loop does; stops at quit.
    Outcome play(const std::string& text, int maxFrames = 10000) {
        std::ostringstream out, err;
        ScriptRunner runner(
            rt, commands, [this](const SDL_Event& e) { input.handleEvent(e); }, out, err);
        auto lookup = [this](const std::string& name) -> std::optional<std::string> {
            auto it = environment.find(name);
            if (it == environment.end()) return std::nullopt;
            return it->second;
        };
        const std::uint64_t before = rt.time().frameCount;
        if (runner.load(text, lookup)) {
            for (int i = 0; i < maxFrames; ++i) {
                if (rt.quitRequested()) {
                    runner.runEnded("the game quit before the script ended");
                    break;
                }
                if (runner.step() != ScriptRunner::State::Running) break;
                rt.frame(kFrame);
            }
        }
        return {runner.state(), out.str(), err.str(), rt.time().frameCount - before};
    }
};

} // namespace scripttest
