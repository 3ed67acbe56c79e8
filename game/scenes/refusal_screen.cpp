// The refusal screen: nothing half-built runs, and the player reads why and goes home.
#include "game/scenes/refusal_screen.hpp"

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/shell/EscapeBack.hpp"
#include "game/shell/SceneChanger.hpp"

namespace game {

// Logs the refusal, then builds a full-canvas panel with the text and the HOME button on it. The
// button and the Escape handling end in the same place: EscapeBack is given the button itself, and
// the button calls the SceneChanger that shares its object.
void showRefusal(engine::Scene& scene, const std::string& sceneName, const std::string& heading,
                 const std::string& reason) {
    scene.runtime().log().error(sceneName + " refused: " + reason);
    engine::Object& canvas = engine::makeCanvas(scene, "Canvas").object();
    engine::makePanel(canvas, engine::stretch(), {0.05f, 0.06f, 0.09f, 1.0f}, "Refused");
    engine::makeText(canvas, engine::rectAt(engine::AnchorPreset::Center, {0, 60}, {1100, 200}),
                     heading + "\n" + reason, 26, glm::vec4(1.0f), engine::TextAnchor::MiddleCenter,
                     "Reason");
    engine::Object& logic = scene.createObject("SceneLoaders");
    // The button's lambda copies this pointer, so it stays usable after the function returns; the
    // component must live as long as the button does.
    SceneChanger* changer = &logic.addComponent<SceneChanger>();
    engine::Button& home = engine::makeButton(
        canvas, engine::rectAt(engine::AnchorPreset::Center, {0, -120}, {320, 72}), "HOME",
        [changer] { changer->changeScene(); }, "changeScene");
    logic.addComponent<EscapeBack>().buttons.push_back(&home);
}

} // namespace game
