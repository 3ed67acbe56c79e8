// The two online notices as overlays, and the component that shows them.
#include "game/scenes/online_notices.hpp"

#include "engine/core/scene.hpp"
#include "game/online/CheckConnectionStatus.hpp"
#include "game/scenes/menu_screen.hpp"

namespace game {

namespace {

using engine::AnchorPreset;

// Returns the close button and not the card, because the caller needs the button for its result
// and can still find the canvas from it with rootOf().
engine::Button& notice(engine::Scene& scene, const char* name, const char* title, const char* text,
                       const char* operation, std::function<void()> close, int sortOrder) {
    engine::Panel& card = menu::overlay(scene, name, {640, 300}, sortOrder);
    menu::heading(card.object(), title, {0, -34}, 34, menu::gold, "Title");
    engine::Text& line = menu::line(card.object(), text, {0, 10}, {580, 110}, 24, "Text");
    // The messages are full sentences in a box 580 wide, and menu::line() does not turn wrapping
    // on itself.
    line.wrap = true;
    return menu::button(card.object(), AnchorPreset::Bottom, {0, 30}, {240, 64}, "OK", operation, std::move(close));
}

} // namespace

// Makes the status component first, since the close handlers point at it, then hands it the root
// canvas of each notice.
OnlineNotices addOnlineNotices(engine::Scene& scene, bool connectionProblem, int sortOrder) {
    OnlineNotices n;
    auto& status = scene.createObject("ConnectionStatus").addComponent<CheckConnectionStatus>();
    n.status = &status;
    CheckConnectionStatus* s = &status;
    n.closePlayersLeft = &notice(scene, "AllPlayerLeftPanel", "EVERYONE ELSE LEFT",
                                 "All the other players have left the race.", "CloseAllPlayerLeftPanel",
                                 [s] { s->CloseAllPlayerLeftPanel(); }, sortOrder);
    // The component is given the canvas, because that is the object overlay() left inactive.
    status.AllPlayerLeftPanel = &menu::rootOf(n.closePlayersLeft->object());
    // Without this notice both the result's button and the component's panel keep the values they
    // started with, so users of the result must check the button for null.
    if (connectionProblem) {
        // One step higher in the order, so this notice lies over the other if both are open: 31
        // over 30 by default.
        n.closeConnectionProblem =
            &notice(scene, "ConnectionProblem", "CONNECTION LOST",
                    "The connection to the room server was lost, so the online game ended.",
                    "CloseConnectionProblem", [s] { s->CloseConnectionProblem(); }, sortOrder + 1);
        status.ConnectionProblem = &menu::rootOf(n.closeConnectionProblem->object());
    }
    return n;
}

} // namespace game
