// The name-tag template: the floating tag each car's Drive clones, registered on the leaderboard by its text.
#pragma once

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

// A user-interface object "NameTag" with its name text, a first child "Place" with the place text (the tag's
// lapDisplay), a group opacity and a nameUIController. It is made at the scene root; the tag moves itself
// under the race screen's "Panel" when it starts.
engine::Object& buildNameTag(engine::Scene& scene);

} // namespace game
