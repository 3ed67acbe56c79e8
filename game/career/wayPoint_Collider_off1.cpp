// wayPoint_Collider_off1: the "first" markers off, then the cubes hidden whether markers were found or not.
#include "game/career/wayPoint_Collider_off1.hpp"

#include "game/career/track_triggers.hpp"

namespace game {

void wayPoint_Collider_off1::onTriggerEnter(const engine::Contact& contact) {
    if (!career::enteredByCar(contact)) return;
    career::switchMarkers(scene(), tag, false, firstObjects);
    career::show(collidersCubes1, false);
    career::show(colliderCubes2, false);
}

} // namespace game
