// The splash screens: the game's name, then the maker's card with the version check's update prompt.
#include "game/scenes/splash_scenes.hpp"

#include "engine/core/scene.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/shared/game_version.hpp"
#include "game/shell/EscapeBack.hpp"
#include "game/shell/IntroScene1.hpp"
#include "game/shell/VersionControl.hpp"
#include "game/shell/neverSleep.hpp"

namespace game {

namespace {

using engine::AnchorPreset;

// Builds the two splash screens as scene objects whose components do the work once the scene runs.
// The first is a title with an IntroScene1 component. The second puts its intro logic and the
// version check on one object, then adds an overlay whose two buttons call back into that check.
// The builder returns pointers to the check and the overlay's root so that a caller can reach
// them.
constexpr glm::vec4 kSplash1{0.06f, 0.08f, 0.12f, 1.0f};
constexpr glm::vec4 kSplash2{0.12f, 0.10f, 0.08f, 1.0f};

} // namespace

void buildSplash1Scene(engine::Scene& scene) {
    engine::Object& canvas = menu::screen(scene, "Canvas", kSplash1).object();
    menu::heading(canvas, "KESTRUNE", {0, -250}, 120, menu::gold, "Title");
    menu::line(canvas, "quick races, a career of timed levels, and online rooms with friends", {0, -60},
               {1100, 60}, 28, "Tagline");
    scene.createObject("Intro").addComponent<IntroScene1>();
}

// The check exists before the overlay because the button callbacks need its address, and it gets
// its panel last, once there is one to point at.
Splash2Screen buildSplash2(engine::Scene& scene, const std::string& versionFileUrl) {
    Splash2Screen s;
    engine::Object& device = scene.createObject("Device");
    device.addComponent<neverSleep>();
    device.addComponent<MultipleDisplay>();

    engine::Object& canvas = menu::screen(scene, "Canvas", kSplash2).object();
    menu::heading(canvas, "A KESTRUNE GAME", {0, -260}, 64, menu::white, "Title");
    menu::line(canvas, "Loading the garage...", {0, -40}, {800, 50}, 26, "Status");

    engine::Object& logic = scene.createObject("Intro");
    logic.addComponent<introScene2>();
    VersionControl& check = logic.addComponent<VersionControl>();
    check.currentVersion = std::string(gameVersion);
    check.versionFileUrl = versionFileUrl;
    s.check = &check;

    engine::Panel& card = menu::overlay(scene, "UpdatePanel", {720, 380});
    menu::heading(card.object(), "A NEW VERSION IS OUT", {0, -40}, 40, menu::gold);
    menu::line(card.object(), "Get the latest Kestrune for the newest cars and fixes.", {0, 40}, {640, 80},
               26, "Message");
    // Each callback copies this pointer, so it outlives this function's locals but relies on the
    // component staying alive as long as the buttons do.
    VersionControl* vc = &check;
    menu::button(card.object(), AnchorPreset::Bottom, {-150, 40}, {260, 76}, "UPDATE", "UpdateGame",
                 [vc] { vc->UpdateGame(); });
    engine::Button& later = menu::button(card.object(), AnchorPreset::Bottom, {150, 40}, {260, 76},
                                         "CONTINUE", "continueButton", [vc] { vc->continueButton(); });
    // The check is given the root that rootOf finds from the card, not the card itself.
    check.updatePanel = &menu::rootOf(card.object());
    s.updatePanel = check.updatePanel;
    // Only CONTINUE is listed here, so UPDATE is not among the buttons EscapeBack holds.
    logic.addComponent<EscapeBack>().buttons.push_back(&later);
    return s;
}

void buildSplash2Scene(engine::Scene& scene) {
    buildSplash2(scene);
}

} // namespace game
