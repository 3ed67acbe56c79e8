// Scene 5 "TrackSelCustom": the room master's track choice, on the quick race's track screen: play charges
// the entry fee and loads the online race; out of a room it leads back to the lobby, with nothing charged.
#pragma once

namespace engine {
class Scene;
}

namespace game {

void buildTrackSelCustomScene(engine::Scene& scene);

} // namespace game
