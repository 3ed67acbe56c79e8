// Scene 2 "Garage": the row of cars with their price tags, the arrows, buy, select and ready, the first
// run's card, and the keys that browse.
#include "game/scenes/garage.hpp"

#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/garage/car_ownership.hpp"
#include "game/garage/changeCar.hpp"
#include "game/garage/getBonus.hpp"
#include "game/scenes/garage_first_run.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/scenes/refusal_screen.hpp"
#include "game/scenes/showroom_figures.hpp"
#include "game/scenes/world_pin.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/shell/AllScreenLoaders.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

// The way home stays hidden while the first run's card is up: the run ends with its own button.
class HiddenWhileShown : public engine::Component {
public:
    // The object that is watched and the one that is switched. Both must be set before the first
    // update, which uses them without a null check.
    engine::Object* panel = nullptr;
    engine::Object* target = nullptr;
    void update() override {
        // The panel counts as gone when it or a parent is inactive. The target is compared by its
        // own flag, the one setActive changes, so setActive is called only when the state really
        // differs.
        const bool shown = !panel->activeInHierarchy();
        if (target->activeSelf() != shown) target->setActive(shown);
    }
};

// Gives each car a tag and hands the tag and the car's lock to the showroom. One index is used for
// the hall's cars, the car list, the ownership check and the showroom's slots, so all four must
// keep the same order.
void addPriceTags(CarScreen& s) {
    const engine::Profile* profile = s.canvas->runtime().service<engine::Profile>();
    // Stops at the shorter of the hall's row and the showroom's fixed number of slots. The car
    // list must be at least that long, as it is indexed directly.
    for (std::size_t i = 0; i < s.hall.cars.size() && i < showroomCarCount; ++i) {
        const CarModel& car = (*s.cars)[i];
        engine::Panel& tag =
            engine::makePanel(s.canvas->object(), rectAt(AnchorPreset::BottomLeft, {0, 0}, {230, 52}),
                              menu::card, car.key + "Price");
        tag.cornerRadius = 12.0f;
        engine::Text& text =
            engine::makeText(tag.object(), engine::stretch(), std::to_string(car.price) + " COINS", 28,
                             menu::gold, engine::TextAnchor::MiddleCenter, "Text");
        text.bold = true;
        auto& pin = tag.object().addComponent<WorldPin>();
        pin.camera = s.hall.camera;
        pin.point = s.hall.cars[i].tagPoint;
        // As the showroom would leave it: a tag over each car for sale.
        tag.object().setActive(!profile || !isCarOwned(*profile, static_cast<int>(i)));
        s.showroom->priceTagOf(static_cast<int>(i)) = &tag.object();
        s.showroom->lockOf(static_cast<int>(i)) = s.hall.cars[i].lock;
    }
}

} // namespace

// If the car screen fails, returns early with the reason in stage.error and firstRun null.
// Otherwise it adds the buttons, the price tags, the first run's card and the keys, in that order,
// since later steps use the objects of earlier ones. Callbacks keep component pointers and not
// `s`, which refers to the local result.
GarageScreen buildGarage(engine::Scene& scene, const std::string& carsPath) {
    GarageScreen g;
    g.stage = buildCarScreen(scene, carsPath, "GARAGE");
    if (!g.stage.ok) return g;
    CarScreen& s = g.stage;
    changeCar* sr = s.showroom;
    engine::Object& root = s.canvas->object();

    engine::Button& prev = menu::button(root, AnchorPreset::Left, {30, 0}, {110, 110}, "<", "ChangeCarPrev",
                                        [sr] { sr->ChangeCarPrev(); });
    engine::Button& next = menu::button(root, AnchorPreset::Right, {-30, 0}, {110, 110}, ">", "ChangeCarFor",
                                        [sr] { sr->ChangeCarFor(); });
    engine::Button& buy = menu::button(root, AnchorPreset::Bottom, {0, 36}, {300, 80}, "BUY",
                                       "OpenConfirmPanel", [sr] { sr->OpenConfirmPanel(); });
    // Select takes exactly the place of buy, so the two must not be shown together. The showroom
    // is given both objects below.
    engine::Button& select = menu::button(root, AnchorPreset::Bottom, {0, 36}, {300, 80}, "Select",
                                          "selectCar", [sr] { sr->selectCar(); });
    select.label()->color = changeCar::selectColour;
    AllScreenLoaders* loaders = &s.logic->addComponent<AllScreenLoaders>();
    engine::Button& ready = menu::button(root, AnchorPreset::Bottom, {330, 36}, {240, 80}, "READY",
                                         "gotoHome", [loaders] { loaders->gotoHome(SceneId::HomeMenu); });
    // Starts hidden and is passed to the showroom as readyButton. Its place is clear of buy and
    // select: they reach 150 from the middle, and ready covers 330 - 120 = 210 to 450.
    ready.object().setActive(false);
    sr->prevButton = &prev;
    sr->nextButton = &next;
    sr->buybutton = &buy.object();
    sr->selectButton = &select.object();
    sr->readyButton = &ready.object();
    addPriceTags(s);

    // The first run hands these out step by step; a returning player gets them on creation.
    getBonus& bonus = addFirstRunCard(root);
    bonus.BuyCarButton = &buy.object();
    bonus.forward = &next.object();
    bonus.backward = &prev.object();
    bonus.selectCar = &select.object();
    bonus.AllCarsData = &s.figures->object();
    // Hidden only after getBonus has the pointers. Buy is not in this list and keeps the state it
    // has.
    for (engine::Object* o : {bonus.forward, bonus.backward, bonus.selectCar, bonus.AllCarsData})
        o->setActive(false);
    g.firstRun = &bonus;
    // Put on the logic object and not on the home button, because a component on the button would
    // switch off its own object and then could not be relied on to bring it back.
    auto& hideHome = s.logic->addComponent<HiddenWhileShown>();
    hideHome.panel = bonus.CashAddedPanel;
    hideHome.target = &s.home->object();

    // Enter lists ready before select and buy because the three share one key; it has no pad
    // button of its own.
    addKeys(s, {{engine::Key::Left, engine::PadButton::DPadLeft, {&prev}},
                {engine::Key::Right, engine::PadButton::DPadRight, {&next}},
                {engine::Key::Enter, engine::PadButton::None, {&ready, &select, &buy}}});
    return g;
}

// The result can be dropped on success, since the scene owns what was built. On failure the player
// gets a screen with the stage's error instead of an empty scene.
void buildGarageScene(engine::Scene& scene) {
    const GarageScreen g = buildGarage(scene);
    if (!g.stage.ok)
        showRefusal(scene, std::string(sceneName(SceneId::Garage)),
                    "The showroom cannot open:", g.stage.error);
}

} // namespace game
