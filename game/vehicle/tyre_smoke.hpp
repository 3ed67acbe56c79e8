// The tyre-smoke template: a free-standing puff emitter that a skidding wheel moves and fires.
#pragma once

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

// One stopped smoke emitter at the scene's origin; Drive clones it once per wheel.
engine::Object& buildTyreSmoke(engine::Scene& scene);

} // namespace game
