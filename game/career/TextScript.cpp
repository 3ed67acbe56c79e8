// TextScript: the player's car or an "othercar1" shows the two finish images.
#include "game/career/TextScript.hpp"

#include "game/career/track_triggers.hpp"

namespace game {

void TextScript::onTriggerEnter(const engine::Contact& contact) {
    if (!career::enteredByCar(contact)) return;
    career::show(FinishImage, true);
    career::show(FinishImage2, true);
}

} // namespace game
