// The screens still to come: each says what will be there and leads back to the home menu.
#pragma once

namespace engine {
class Scene;
}

namespace game {

// Scene 5: the online track selection.
void buildTrackSelCustomPlaceholder(engine::Scene& scene);
// Scene 7: the online lobby.
void buildPlayWithFriendsPlaceholder(engine::Scene& scene);
// Scene 8: the online race.
void buildMultiplayerGamePlaceholder(engine::Scene& scene);

} // namespace game
