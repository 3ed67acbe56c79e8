// The sun lookup.
#include "engine/render/light.hpp"

#include "engine/render/scene_walk.hpp"

namespace engine {

// Picks the scene's sun: the callback stores the first light the walk meets and returns false to
// stop.
Light* Light::sun(const Scene& scene) {
    Light* found = nullptr;
    forEachActive<Light>(scene, [&](Light& l) {
        found = &l;
        return false;
    });
    return found;
}

} // namespace engine
