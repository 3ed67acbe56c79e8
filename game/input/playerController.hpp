// playerController: turns touches or device tilt into Drive.Go for the player's car, respawns it, and
// drives it on after the finish.
#pragma once

#include <cstdint>

#include "engine/core/log.hpp"
#include "game/vehicle/car_driver.hpp"

namespace game {

class Drive;
class checkpointManager;
enum class GameMode : std::int32_t;
enum class ControlScheme : std::int32_t;

class playerController : public CarDriver {
public:
    DriverKind driverKind() const override { return DriverKind::Player; }

    float a = 0.0f; // throttle handed to Go
    float s = 0.0f; // steer handed to Go
    float b = 0.0f; // brake handed to Go (the handbrake button and the space key drive it)
    Drive* ds = nullptr;
    float lasttimemoving = 0.0f;      // game time the body last moved faster than 1, or the race was not on
    checkpointManager* cpm = nullptr; // the body's counter, fetched at first use
    float finishSteer = 0.0f;         // steer after the finish, random in [-1, 1]
    // The race scene's controls.
    engine::Object* left = nullptr;
    engine::Object* right = nullptr;
    engine::Object* accel = nullptr;
    engine::Object* brake = nullptr;
    engine::Object* handBrake = nullptr;
    engine::Object* rightForAuto = nullptr; // never shown by this controller
    // The career scene's controls.
    engine::Object* left1 = nullptr;
    engine::Object* right1 = nullptr;
    engine::Object* accel1 = nullptr;
    engine::Object* brake1 = nullptr;
    engine::Object* handBrake1 = nullptr;
    engine::Object* rightForAuto1 = nullptr;
    engine::Object* forPlayerCube = nullptr; // marker only the player's car shows
    engine::Object* controlPanel = nullptr;
    float tiltingSpeed = 3.0f;

    // Steer from the device tilt for the current scheme.
    void Handsfree();

    // The in-race control-scheme panel's buttons.
    void OpenControlPanel();
    void SelectArrowControl();
    void SelectTiltAutoControl();
    void SelectTiltManualControl();

    // Creation step in start: it runs only for the enabled controller, so only the player's car takes the
    // scene's controls and shows its marker.
    void start() override;
    void update() override;
    // No respawn for the moment of the handover.
    void takeOverHere() override;

    // Throttle of the arrow and automatic-tilt schemes.
    static constexpr float autoThrottle = 0.7f;

private:
    struct Controls {
        engine::Object* left;
        engine::Object* right;
        engine::Object* accel;
        engine::Object* brake;
        engine::Object* handBrake;
        engine::Object* rightForAuto;
    };
    void mapInput(GameMode mode, ControlScheme scheme);
    void applyScheme(ControlScheme scheme, const Controls& set);
    // False when the car has finished and the frame step ends.
    bool finishAndRecover(GameMode mode, ControlScheme scheme);
    void drive(GameMode mode);
    void selectScheme(ControlScheme scheme);
    float axis(const char* name) const;

    engine::LogThrottle controlsLine; // the arrow scheme's line comes every frame
};

} // namespace game
