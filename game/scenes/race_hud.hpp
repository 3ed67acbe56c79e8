// The race screen around the player's car: chase camera, speed text, overlay group, camera buttons and keys.
#pragma once

namespace engine {
class Scene;
class Object;
} // namespace engine

namespace game {

class SmoothFollow;
class CalculateSpeed;
class hudController;

struct RaceHud {
    engine::Object* camera = nullptr; // "Main Camera", tagged "MainCamera", with SmoothFollow
    SmoothFollow* follow = nullptr;
    engine::Object* canvas = nullptr; // the canvas the HUD was put on
    engine::Object* speed = nullptr;  // the text object named "speed"
    CalculateSpeed* speedometer = nullptr;
    hudController* hud = nullptr; // on the overlay object "HudOverlay"
    engine::Object* changeViewButton = nullptr;
    engine::Object* nextCarButton = nullptr;
};

// Sets SmoothFollow::playerCar to the player's car body, creates the main camera with SmoothFollow, the
// speed text "speed" (and a CalculateSpeed on the car root when it has none), the hudController overlay,
// the "change view" and "next car" buttons and their keys (C and N), on a canvas of its own. Pass the
// scene's canvas (driving controls, pause menu) to draw the HUD just beneath it, so its menus cover the HUD.
// Call it after the cars are placed.
RaceHud addRaceHud(engine::Scene& scene, engine::Object& playerCarBody, engine::Object* canvas = nullptr);

} // namespace game
