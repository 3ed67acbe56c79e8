// The on-screen note that the profile could not be saved and the game runs on a temporary one.
#pragma once

namespace engine {
class Profile;
class Runtime;
class Object;
} // namespace engine

namespace game {

// Adds the note above every scene of the run when the profile is not saved to disk; returns its object,
// or nullptr when the profile is saved and nothing needs saying.
engine::Object* addProfileNotice(engine::Runtime& runtime, const engine::Profile& profile);

} // namespace game
