// wayPoint_Collider_on2: the "second" markers on, then the cubes shown whether markers were found or not.
#include "game/career/wayPoint_Collider_on2.hpp"

#include "game/career/track_triggers.hpp"

namespace game {

void wayPoint_Collider_on2::onTriggerEnter(const engine::Contact& contact) {
    if (!career::enteredByCar(contact)) return;
    career::switchMarkers(scene(), tag, true, gameobjects);
    career::show(cubeCollider1, true);
    career::show(cubeCollider2, true);
}

} // namespace game
