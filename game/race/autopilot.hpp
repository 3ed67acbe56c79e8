// The autopilot: the computer driver takes the player's car over, and gives it back.
#pragma once

namespace engine {
class Object;
}

namespace game {

// On: the car's player controller is switched off and its computer driver picks up from where the car is;
// off: the player drives again. The car stays the player's: its name, its marker and its reward.
void setAutopilot(engine::Object& carRoot, bool on);

bool autopilotOn(const engine::Object& carRoot);

} // namespace game
