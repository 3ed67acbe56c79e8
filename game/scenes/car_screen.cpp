// The car screens' common stage: hall, changeCar, figures, coins, panels, sound, home.
#include "game/scenes/car_screen.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/ads/AdManager.hpp"
#include "game/ads/BackupAds.hpp"
#include "game/garage/car_ownership.hpp"
#include "game/garage/changeCar.hpp"
#include "game/scenes/coin_display.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/scenes/scene_ads.hpp"
#include "game/scenes/showroom_figures.hpp"
#include "game/scenes/showroom_panels.hpp"
#include "game/scenes/showroom_sound.hpp"
#include "game/shell/EscapeBack.hpp"
#include "game/shell/SceneChanger.hpp"

namespace game {

using engine::AnchorPreset;
using engine::rectAt;

// Builds the stage in dependency order: catalog, hall, changeCar on the viewpoint, then the
// canvas, figures, ads and panels that work through that one changeCar. The catalog is loaded
// before anything is created, so a refusal returns with the error set and the scene untouched.
// Callers must check ok before using the result, because the pointers are still null after a
// refusal. Key handling is left to addKeys, which a screen calls afterwards with its own bindings.
CarScreen buildCarScreen(engine::Scene& scene, const std::string& carsPath, const std::string& title) {
    CarScreen s;
    CarCatalog catalog = loadCarCatalog(carsPath.empty() ? defaultCarCatalogPath() : carsPath);
    if (!catalog.ok) {
        s.error = catalog.error;
        return s;
    }
    // The screen runs at normal speed whatever time scale was in force before.
    scene.runtime().time().timeScale = 1.0f;
    // The list is shared and read-only, as the figures, the panels and the returned screen all use
    // it.
    s.cars = std::make_shared<const std::vector<CarModel>>(std::move(catalog.cars));
    s.hall = buildShowroomHall(scene, *s.cars);
    changeCar& showroom = s.hall.viewpoint->addComponent<changeCar>();
    // Cars are added in the hall's order, and the prices below go in by catalog index, so the hall
    // must keep its cars in catalog order.
    for (const ShowroomCar& c : s.hall.cars) showroom.cars.push_back(c.car);
    // The catalog's prices, so what a tag or the confirmation says is what a purchase charges.
    for (std::size_t i = 0; i < s.cars->size() && i < showroomCarCount; ++i)
        showroom.priceOf(static_cast<int>(i)) = (*s.cars)[i].price;
    s.showroom = &showroom;
    auto& sound = s.hall.viewpoint->addComponent<ShowroomEngine>();
    sound.showroom = &showroom;
    // Walks the same list as the loop that filled the showroom, so one index fits both a car and
    // its voice.
    for (const ShowroomCar& c : s.hall.cars) sound.voices.push_back({c.engineSound, c.lowPitch, c.highPitch});

    s.logic = &scene.createObject("SceneLoaders");
    SceneChanger* changer = &s.logic->addComponent<SceneChanger>();

    engine::Canvas& canvas = engine::makeCanvas(scene, "Canvas");
    canvas.keyNavigation = true;
    canvas.leftRightNavigation = false; // Left and Right browse the cars
    s.canvas = &canvas;
    engine::Object& root = canvas.object();
    // Between MENU on the left and the coin buttons on the right.
    menu::heading(root, title, {0, -24}, 44, menu::gold, "Title", 300.0f);
    s.home = &menu::button(root, AnchorPreset::TopLeft, {30, -24}, {150, 64}, "MENU", "changeScene",
                           [changer] { changer->changeScene(); });
    addCoinDisplay(root, rectAt(AnchorPreset::TopRight, {-30, -24}, {260, 64}));
    // The click handler runs long after this function has returned, so it captures a plain pointer
    // by value.
    changeCar* sr = &showroom;
    s.moreCoins = &menu::button(root, AnchorPreset::TopRight, {-305, -24}, {180, 64}, "+ COINS",
                                "OpenwatchAd", [sr] { sr->OpenwatchAd(); });
    s.figures =
        &addCarFigures(root, rectAt(AnchorPreset::BottomLeft, {24, 24}, {330, 270}), showroom, s.cars);
    // The videos for coins: the ad manager, with the second network standing in behind the not-ready panel.
    AdManager& ads = addAdManager(scene);
    BackupAds& backup = ads.object().addComponent<BackupAds>();
    // Has to run before the lines below, which copy the panel pointers from the showroom once and
    // would not notice a later change.
    s.panelClosers = addShowroomPanels(scene, showroom, s.cars, &backup);
    ads.notReady = showroom.NotReadyPanel;
    ads.watchAdPanel = showroom.watchad;
    backup.NotReadyPanel = showroom.NotReadyPanel;
    s.ok = true;
    return s;
}

// Needs a screen whose ok is true, since logic is null otherwise. It should run once per screen,
// as each call adds another pair of key components.
void addKeys(CarScreen& screen, std::vector<KeyButtons::Binding> bindings) {
    screen.logic->addComponent<KeyButtons>().bindings = std::move(bindings);
    EscapeBack& back = screen.logic->addComponent<EscapeBack>();
    back.buttons = screen.panelClosers;
    // Home goes last, behind the panel closers, so Escape leaves the screen only when no panel is
    // open to close.
    back.buttons.push_back(screen.home);
}

} // namespace game
