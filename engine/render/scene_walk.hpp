// Allocation-free walks over the active and enabled components of a type in a scene and the kept one.
#pragma once

#include <type_traits>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace engine {

// Calls fn(T&) for each active and enabled T, the scene's own first, then those kept across loads.
// fn may return false to stop early; forEachActive then returns false too.
template <class T, class F> bool forEachActive(const Scene& scene, F&& fn) {
    const Scene* scenes[2] = {&scene, &scene.runtime().keptScene()};
    const int count = scenes[1] == scenes[0] ? 1 : 2;
    for (int s = 0; s < count; ++s)
        for (const auto& object : scenes[s]->objects()) {
            if (object->isDestroyed() || !object->activeInHierarchy()) continue;
            for (const auto& c : object->components()) {
                if (c->isDestroyed() || !c->enabled()) continue;
                if (T* t = dynamic_cast<T*>(c.get())) {
                    if constexpr (std::is_same_v<decltype(fn(*t)), bool>) {
                        if (!fn(*t)) return false;
                    } else {
                        fn(*t);
                    }
                }
            }
        }
    return true;
}

} // namespace engine
