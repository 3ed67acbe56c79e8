// wayPoint_Collider_off2: the "second" markers off, the cubes hidden, the finish images shown.
#include "game/career/wayPoint_Collider_off2.hpp"

#include "game/career/track_triggers.hpp"

namespace game {

void wayPoint_Collider_off2::onTriggerEnter(const engine::Contact& contact) {
    if (!career::enteredByCar(contact)) return;
    career::switchMarkers(scene(), tag, false, gameObjects);
    career::show(cubeCollider1, false);
    career::show(cubeCollider2, false);
    career::show(FinishImage, true);
    career::show(FinishImage2, true);
}

} // namespace game
