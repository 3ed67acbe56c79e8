// The room's players box: a count line over the names.
#include "game/scenes/room_players_box.hpp"

#include "engine/core/scene.hpp"
#include "game/online/RoomPlayersList.hpp"
#include "game/scenes/menu_screen.hpp"

namespace game {

// Builds the panel with two empty texts and hands pointers to all three to a RoomPlayersList,
// which sits on a scene object outside the canvas.
RoomPlayersList& addRoomPlayersList(engine::Object& canvas, const engine::UiPlacement& rect) {
    using engine::AnchorPreset;
    using engine::rectAt;
    engine::Panel& box = engine::makePanel(canvas, rect, menu::shade, "RoomPlayers");
    box.cornerRadius = 10.0f;
    auto& list = canvas.scene().createObject("RoomPlayersList").addComponent<RoomPlayersList>();
    list.box = &box.object();
    list.count = &engine::makeText(box.object(), rectAt(AnchorPreset::Top, {0, -8}, {280, 34}), "", 24, menu::gold,
                                   engine::TextAnchor::MiddleLeft, "playerCount");
    list.count->bold = true;
    list.names = &engine::makeText(box.object(), rectAt(AnchorPreset::Top, {0, -46}, {280, 160}), "", 22,
                                   menu::white, engine::TextAnchor::UpperLeft, "roomPlayers");
    // The box starts hidden. Only the panel and its texts go inactive, because the list component
    // is on another object and can still show the box again through its pointer.
    box.object().setActive(false);
    return list;
}

} // namespace game
