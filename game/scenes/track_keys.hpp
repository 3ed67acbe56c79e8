// The track selection's arrow keys: left and right browse the tracks.
#pragma once

namespace engine {
class Object;
}

namespace game {

class trackSelection;

// Left and right browse as the two buttons do, and only where the buttons could; up and down stay with the
// focus, so Enter selects and plays.
void addTrackKeys(engine::Object& canvas, trackSelection& selection);

} // namespace game
