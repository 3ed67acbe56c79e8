// The tyre-smoke template: grey puffs that grow, rise a little and fade.
#include "game/vehicle/tyre_smoke.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/particle_system.hpp"

namespace game {

engine::Object& buildTyreSmoke(engine::Scene& scene) {
    engine::Object& o = scene.createObject("SkidSmoke");
    // One puff per skidding wheel per frame for about a second: 96 covers it at any frame rate we run.
    auto& smoke = o.addComponent<engine::ParticleSystem>(96);
    smoke.startSize = 0.35f;
    smoke.endSize = 1.9f;
    smoke.startLifetime = 1.1f;
    smoke.startSpeed = 0.8f;
    smoke.startColour = {0.86f, 0.86f, 0.86f, 0.5f};
    smoke.spread = 0.7f;
    smoke.playOnAwake = false;
    return o;
}

} // namespace game
