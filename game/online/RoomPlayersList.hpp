// RoomPlayersList: who is in the room, while it is open to join: the count against the room's size, and
// the names, the host's marked.
#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace engine {
class Text;
}

namespace game {

class RoomPlayersList : public engine::Component {
public:
    engine::Object* box = nullptr;    // shown while in a room that is still open
    engine::Text* count = nullptr;    // "2 / 4 PLAYERS"
    engine::Text* names = nullptr;    // one name a line

    void update() override;

private:
    std::string scratch; // rebuilt each frame in place, copied to a text only when it changed
};

} // namespace game
