// The computer-driver parts of the car template: the contact detector on the body, the AI driver on the root.
#pragma once

namespace engine {
class Object;
}

namespace game {

class AiController;

// Adds avoidDetector to the car body, a hidden "ForAi" marker under it, and AiController switched off on
// the root (the race set-up switches on whichever controller drives). A second call hands back the same
// driver.
AiController& addComputerDriver(engine::Object& root, engine::Object& body);

} // namespace game
