// The refusal screen: nothing half-built runs, and the player reads why and goes home.
#include "game/scenes/refusal_screen.hpp"

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/shared/scene_ids.hpp"

namespace game {

void showRefusal(engine::Scene& scene, const std::string& sceneName, const std::string& heading,
                 const std::string& reason) {
    engine::Runtime* rt = &scene.runtime();
    rt->log().error(sceneName + " refused: " + reason);
    engine::Object& canvas = engine::makeCanvas(scene, "Canvas").object();
    engine::makePanel(canvas, engine::stretch(), {0.05f, 0.06f, 0.09f, 1.0f}, "Refused");
    engine::makeText(canvas, engine::rectAt(engine::AnchorPreset::Center, {0, 60}, {1100, 200}),
                     heading + "\n" + reason, 26, glm::vec4(1.0f), engine::TextAnchor::MiddleCenter,
                     "Reason");
    engine::makeButton(
        canvas, engine::rectAt(engine::AnchorPreset::Center, {0, -120}, {320, 72}), "HOME",
        [rt] { loadScene(*rt, SceneId::HomeMenu); }, "Home");
}

} // namespace game
