// The box that lists who is in the room while it is open to join.
#pragma once

#include "engine/ui/ui_builders.hpp"

namespace game {

class RoomPlayersList;

// On an object of its own that stays active: the box itself hides while there is no open room.
RoomPlayersList& addRoomPlayersList(engine::Object& canvas, const engine::UiPlacement& rect);

} // namespace game
