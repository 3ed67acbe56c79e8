// numberCheckPoints: pre-order numbering of the active objects below the container.
#include "game/race/numberCheckPoints.hpp"

#include <string>

#include "engine/core/object.hpp"

namespace game {

namespace {

// Inactive objects keep their names and use up no number; their children are not visited either, since
// an object below an inactive one is not active.
void numberBelow(const engine::Object& parent, int& next) {
    for (engine::Object* child : parent.children()) {
        if (!child->activeInHierarchy()) continue;
        child->name = std::to_string(next++);
        numberBelow(*child, next);
    }
}

} // namespace

void numberCheckPoints::start() {
    int next = 0;
    numberBelow(object(), next);
}

} // namespace game
