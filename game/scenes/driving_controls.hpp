// The driving controls of every race scene: drive buttons, control-scheme panel, pause button and menu, stop.
#pragma once

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

class pauseGame;
class RacePanels;
class playerController;
class raceMonitor;
class CheckPointMonitor;

struct DrivingControls {
    // The six touch-axis buttons, as the monitors hand them to the player controller.
    engine::Object* left = nullptr;         // "Horizontal" -1
    engine::Object* right = nullptr;        // "Horizontal" +1
    engine::Object* accel = nullptr;        // "Vertical" +1
    engine::Object* brake = nullptr;        // "Vertical" -1 (the pedal brakes by reversing the motor)
    engine::Object* handBrake = nullptr;    // "Jump" 1: the brake input, rear wheels only
    engine::Object* rightForAuto = nullptr; // "Horizontal" +1; never shown by the controller
    engine::Object* controlPanel = nullptr; // the three scheme choices, hidden until opened
    engine::Object* controlsButton = nullptr;
    engine::Object* pauseButton = nullptr;
    engine::Object* pauseMenu = nullptr;
    pauseGame* pause = nullptr;
    RacePanels* panels = nullptr; // one panel at a time, the pause keys
    engine::Object* stopButton = nullptr;
    engine::Object* drivingButtons = nullptr; // the group of the six touch buttons
};

// Builds the controls on the canvas; the scheme buttons act on `controller` (the player's car). Restart
// reloads the scene the controls are in; Home loads the home menu. A scene with a pause of its own (the
// career level's) leaves out the race's pause button and menu with `racePause` false.
DrivingControls addDrivingControls(engine::Scene& scene, engine::Object& canvas, playerController& controller,
                                   bool racePause = true);

// Hands the on-screen controls to a race monitor, which the player controller reads them from.
void handControlsTo(raceMonitor& monitor, const DrivingControls& controls);
// The same for a career monitor, whose fields are capitalised.
void handControlsTo(CheckPointMonitor& monitor, const DrivingControls& controls);

} // namespace game
