// The start screen: the game's name and a button for each mode that is playable so far.
#include "game/scenes/boot_scene.hpp"

#include <string>

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/scene_ids.hpp"

namespace game {
namespace {

// Logs once a second, so that a headless run shows the loop alive.
class BootTicker : public engine::Component {
public:
    void start() override { log().info("Kestrune started in scene \"" + scene().name() + "\""); }
    void update() override {
        int whole = static_cast<int>(time().time);
        if (whole != lastSecond) {
            lastSecond = whole;
            if (whole > 0) log().info("running: " + std::to_string(whole) + " s");
        }
    }

private:
    int lastSecond = 0;
};

void addModeButton(engine::Object& parent, float y, const char* label, SceneId scene, GameMode mode) {
    engine::Runtime& rt = parent.runtime();
    if (!rt.hasScene(sceneIndex(scene))) return;
    engine::makeButton(
        parent, engine::rectAt(engine::AnchorPreset::Center, {0, y}, {360, 72}), label,
        [&rt, scene, mode] {
            // The mode a menu button stands for, as the home menu's mode buttons store it.
            if (auto* profile = rt.service<engine::Profile>()) storeGameMode(*profile, mode);
            loadScene(rt, scene);
        },
        label);
}

} // namespace

void buildBootScene(engine::Scene& scene) {
    scene.createObject("Boot").addComponent<BootTicker>();
    engine::Canvas& canvas = engine::makeCanvas(scene, "StartCanvas");
    engine::Object& root = canvas.object();
    engine::makePanel(root, engine::stretch(), {0.18f, 0.32f, 0.48f, 1.0f}, "Background");
    engine::makeText(root, engine::rectAt(engine::AnchorPreset::Center, {0, 190}, {800, 110}), "KESTRUNE", 84,
                     {1.0f, 0.78f, 0.25f, 1.0f}, engine::TextAnchor::MiddleCenter, "Title");
    addModeButton(root, 40, "QUICK RACE", SceneId::SinglePlayerTrack, GameMode::QuickRace);
    addModeButton(root, -60, "FREE DRIVE", SceneId::LowPolyCity, GameMode::QuickRace);
    engine::makeButton(
        root, engine::rectAt(engine::AnchorPreset::Center, {0, -160}, {360, 72}), "QUIT",
        [&rt = scene.runtime()] { rt.quit(); }, "Quit");
}

} // namespace game
