// Scene 6 "SinglePlayerCar": the hall on the stored car, checkScriptForMulti's buttons and lock, the
// purchase through the showroom's confirmation, and the ways on (tracks) and back (garage, menu).
#include "game/scenes/single_player_car.hpp"

#include <memory>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/garage/car_ownership.hpp"
#include "game/garage/changeCar.hpp"
#include "game/garage/checkScriptForMulti.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/scenes/refusal_screen.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/shell/AllScreenLoaders.hpp"

namespace game {

using engine::AnchorPreset;

SinglePlayerCarScreen buildSinglePlayerCar(engine::Scene& scene, const std::string& carsPath) {
    SinglePlayerCarScreen r;
    r.stage = buildCarScreen(scene, carsPath, "YOUR CAR");
    if (!r.stage.ok) return r;
    CarScreen& s = r.stage;
    changeCar* sr = s.showroom;
    // No arrows here: the car on show is the stored one, which changeCar takes on creation.
    engine::Object& root = s.canvas->object();
    AllScreenLoaders* loaders = &s.logic->addComponent<AllScreenLoaders>();
    engine::Button& select = menu::button(root, AnchorPreset::Bottom, {0, 36}, {300, 80}, "SELECT",
                                          "TrackSinglePlayer", [loaders] { loaders->TrackSinglePlayer(); });
    engine::Button& buy = menu::button(root, AnchorPreset::Bottom, {0, 36}, {300, 80}, "BUY",
                                       "OpenConfirmPanel", [sr] { sr->OpenConfirmPanel(); });
    menu::button(root, AnchorPreset::BottomRight, {-30, 36}, {280, 80}, "CHANGE CAR", "gotoHome",
                 [loaders] { loaders->gotoHome(SceneId::Garage); });

    checkScriptForMulti& check = s.logic->addComponent<checkScriptForMulti>();
    check.buyButton = &buy.object();
    check.selectCar = &select.object();
    for (int i = 0; i < static_cast<int>(s.hall.cars.size()) && i < showroomCarCount; ++i)
        check.lockOf(i) = s.hall.cars[static_cast<std::size_t>(i)].lock;
    r.check = &check;

    addKeys(s, {{engine::Key::Enter, engine::PadButton::None, {&select, &buy}}});
    return r;
}

void buildSinglePlayerCarScene(engine::Scene& scene) {
    const SinglePlayerCarScreen r = buildSinglePlayerCar(scene);
    if (!r.stage.ok)
        showRefusal(scene, std::string(sceneName(SceneId::SinglePlayerCar)),
                    "The car check cannot open:", r.stage.error);
}

} // namespace game
