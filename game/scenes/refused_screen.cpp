// The refused screen: one text and the home button, over everything else the scene holds.
#include "game/scenes/refused_screen.hpp"

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/shell/SceneChanger.hpp"

namespace game {

void showRefused(engine::Scene& scene, const std::string& heading, const std::string& reason) {
    scene.runtime().log().error(scene.name() + " refused: " + reason);
    engine::Canvas& canvas = menu::screen(scene, "Refused");
    canvas.sortOrder = 30;
    menu::line(canvas.object(), heading + "\n" + reason, {0, 60}, {1100, 200}, 26, "Reason");
    SceneChanger* changer = &scene.createObject("Loaders").addComponent<SceneChanger>();
    menu::button(canvas.object(), engine::AnchorPreset::Center, {0, -120}, {320, 72}, "HOME", "changeScene",
                 [changer] { changer->changeScene(); });
}

} // namespace game
