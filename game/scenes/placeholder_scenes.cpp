// The placeholder screens: a heading, what will come, and the way home (Escape included).
#include "game/scenes/placeholder_scenes.hpp"

#include <string>

#include "engine/core/scene.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/shell/EscapeBack.hpp"
#include "game/shell/SceneChanger.hpp"

namespace game {

namespace {

using engine::AnchorPreset;

// Pointers to what plain() made. The scene owns the objects, so the builders below can drop this
// without losing the screen.
struct Placeholder {
    engine::Object* canvas = nullptr;
    engine::Object* logic = nullptr;
    EscapeBack* back = nullptr;
};

// The shared body of the placeholder screens; `homeLabel` changes only the words on the button,
// not where it leads.
Placeholder plain(engine::Scene& scene, const std::string& title, const std::string& comes,
                  const std::string& homeLabel = "HOME MENU") {
    Placeholder p;
    engine::Canvas& canvas = menu::screen(scene, "Canvas");
    p.canvas = &canvas.object();
    p.logic = &scene.createObject("SceneLoaders");
    // Kept as a pointer so the click handler can copy it; the component stays in the scene after
    // this function returns.
    SceneChanger* changer = &p.logic->addComponent<SceneChanger>();
    menu::heading(*p.canvas, title, {0, -150}, 56, menu::gold);
    menu::line(*p.canvas, comes, {0, 40}, {1000, 120}, 28, "ComesHere");
    engine::Button& home = menu::button(*p.canvas, AnchorPreset::Center, {0, -140}, {360, 76}, homeLabel,
                                        "changeScene", [changer] { changer->changeScene(); });
    p.back = &p.logic->addComponent<EscapeBack>();
    // Escape is given the same button that is clicked, so both ways home share one handler.
    p.back->buttons.push_back(&home);
    return p;
}

} // namespace

// Nothing here keeps a room or a track choice: the screen is only text and the button home.
void buildTrackSelCustomPlaceholder(engine::Scene& scene) {
    plain(scene, "ONLINE TRACKS", "The room's master will choose the online race's track here.");
}

void buildPlayWithFriendsPlaceholder(engine::Scene& scene) {
    plain(scene, "PLAY WITH FRIENDS",
          "Create a room or join one by its six-digit id: online races come here.");
}

// Takes no part in a race and builds no cars; it needs nothing from the lobby to open.
void buildMultiplayerGamePlaceholder(engine::Scene& scene) {
    plain(scene, "ONLINE RACE", "The online race of a room comes here.");
}

} // namespace game
