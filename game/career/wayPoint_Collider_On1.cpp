// wayPoint_Collider_On1: the "first" markers on, the cubes shown inside the marker loop.
#include "game/career/wayPoint_Collider_On1.hpp"

#include "engine/core/object.hpp"
#include "game/career/track_triggers.hpp"

namespace game {

void wayPoint_Collider_On1::onTriggerEnter(const engine::Contact& contact) {
    if (!career::enteredByCar(contact)) return;
    career::switchMarkers(scene(), tag, true, firstObjects);
    for (std::size_t i = 0; i < firstObjects.size(); ++i) {
        career::show(collidersCubes1, true);
        career::show(colliderCubes2, true);
    }
}

} // namespace game
