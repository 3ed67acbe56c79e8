// The computer-driver parts of the car template: the contact detector on the body, the AI driver on the root.
#pragma once

namespace game {

struct CarParts;
class AiController;

// Adds avoidDetector to the car body, a hidden "ForAi" marker under it, and AiController switched off on
// the root (the race set-up switches on whichever controller drives). Fits buildCarTemplate's hook.
AiController& addComputerDriver(const CarParts& parts);

} // namespace game
