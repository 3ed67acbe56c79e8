// RoomPlayersList: the room's players from the client's room state, written in place each frame.
#include "game/online/RoomPlayersList.hpp"

#include <charconv>

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/net/net_types.hpp"
#include "engine/ui/text.hpp"
#include "game/shared/net_access.hpp"

namespace game {

namespace {

// Twelve characters hold any 32-bit int, since the longest, -2147483648, takes eleven, so the
// conversion cannot run out of room. to_chars writes no terminator, hence the append by range.
void appendNumber(std::string& s, int n) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    s.append(digits, end);
}

void setIfChanged(engine::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

} // namespace

void RoomPlayersList::update() {
    const engine::net::NetRoomInfo* room = currentRoom(runtime());
    // The null test comes first, so being in no room and being in a closed room both hide the box.
    const bool shown = room && room->isOpen;
    if (box && box->activeSelf() != shown) box->setActive(shown);
    // The texts keep their last content while hidden and are brought up to date in the frame that
    // shows the box again.
    if (!shown) return;
    scratch.clear();
    appendNumber(scratch, room->playerCount());
    // A maximum of 0 means no stated size: three players then read "3 PLAYERS", against "3 / 4
    // PLAYERS" with a maximum of 4.
    if (room->maxPlayers > 0) {
        scratch.append(" / ");
        appendNumber(scratch, room->maxPlayers);
    }
    scratch.append(room->playerCount() == 1 ? " PLAYER" : " PLAYERS");
    setIfChanged(count, scratch);
    scratch.clear();
    for (const engine::net::NetPlayer& p : room->players) {
        // Each entry adds at least a name or "(no name)", so scratch is empty only before the
        // first one and no blank line appears at either end.
        if (!scratch.empty()) scratch.push_back('\n');
        scratch.append(p.nickName.empty() ? "(no name)" : p.nickName);
        if (p.actorNumber == room->masterClientId) scratch.append("  (host)");
        if (p.isInactive) scratch.append("  (away)");
    }
    setIfChanged(names, scratch);
}

} // namespace game
