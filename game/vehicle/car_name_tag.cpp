// A car's tag going with its car.
#include "game/vehicle/car_name_tag.hpp"

#include "engine/core/object.hpp"

namespace game {

void releaseNameTag(engine::Object*& tag) {
    // At a scene's unload every object is on its way already; the tag is left to that.
    if (tag && !tag->isDestroyed()) {
        if (auto* carTag = tag->getComponent<CarNameTag>()) carTag->targetGone();
        tag->destroy();
    }
    tag = nullptr;
}

} // namespace game
