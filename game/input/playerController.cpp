// playerController: the per-scheme input mapping, the finish drive and respawn rules, and the drive call.
#include "game/input/playerController.hpp"

#include <charconv>
#include <cstring>

#include <glm/glm.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/touch_axis_button.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/shared/control_scheme.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/Drive.hpp"

namespace game {

namespace mathf = engine::mathf;

namespace {

// Short names for the case labels and comparisons below.
constexpr ControlScheme kArrows = ControlScheme::Arrows;
constexpr ControlScheme kTiltAuto = ControlScheme::TiltAuto;
constexpr ControlScheme kTiltManual = ControlScheme::TiltManual;

void show(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

// Switches the on-screen button's touch component, so a hidden or unused control cannot drive its axis.
void arm(engine::Object* o, bool on) {
    // Separate from show: this enables the touch component, while show sets whether the whole
    // object is active. Objects without that component are left alone.
    if (!o) return;
    if (auto* touch = o->getComponent<engine::TouchAxisButton>()) touch->setEnabled(on);
}

} // namespace

// Without an input service every axis reads 0, which means no steering, throttle or brake.
float playerController::axis(const char* name) const {
    const engine::Input* input = runtime().service<engine::Input>();
    return input ? input->getAxisRaw(name) : 0.0f;
}

// Copies the on-screen controls once from the monitor of the current mode: career fills the fields
// ending in 1, any other mode the plain ones. If no monitor is found they keep their values, and
// show and arm skip null ones.
void playerController::start() {
    engine::Scene& sc = scene();
    if (gameMode(runtime()) == GameMode::Career) {
        if (auto* m = sc.findObjectOfType<CheckPointMonitor>()) {
            left1 = m->Left;
            right1 = m->Right;
            accel1 = m->Accel;
            brake1 = m->Brake;
            handBrake1 = m->HandBrake;
            controlPanel = m->controlPanel;
            rightForAuto1 = m->RightForAuto;
        }
    } else if (auto* m = sc.findObjectOfType<raceMonitor>()) {
        left = m->left;
        right = m->right;
        accel = m->accel;
        brake = m->brake;
        rightForAuto = m->rightForAuto;
        controlPanel = m->controlPanel;
        handBrake = m->handBrake;
    }
    ds = getComponent<Drive>();
    // Drawn once, so the car holds one steering value after the finish instead of a new one each
    // frame.
    finishSteer = random().range(-1.0f, 1.0f);
    show(forPlayerCube, true);
}

// Turns sideways device tilt into the steering value s. Without an input service x is 0 and the
// car steers straight.
void playerController::Handsfree() {
    const engine::Input* input = runtime().service<engine::Input>();
    const float x = input ? input->acceleration().x : 0.0f;
    switch (controlScheme(runtime().service<engine::Profile>())) {
    case kTiltAuto:
        // Clamped before scaling by a: a product of 1.6 becomes 1, and with a at 0.5 the result is
        // 0.5. The caller must therefore set a first.
        s = mathf::clamp(x * tiltingSpeed, -1.0f, 1.0f) * a;
        break;
    case kArrows:
        s = x * tiltingSpeed * a;
        break;
    case kTiltManual:
        // Not scaled by a, which is the pedal axis in this scheme; otherwise steering would vanish
        // whenever the throttle is released.
        s = mathf::clamp(x * tiltingSpeed, -1.0f, 1.0f);
        break;
    default:
        break;
    }
}

// Sets a, s and b and switches the given controls to suit one scheme. It runs every frame, so a
// scheme changed in mid-race takes effect without any notice to this class.
void playerController::applyScheme(ControlScheme scheme, const Controls& set) {
    switch (scheme) {
    case kArrows: {
        arm(set.left, true);
        arm(set.right, true);
        a = autoThrottle;
        s = axis("Horizontal");
        b = axis("Jump");
        show(set.left, true);
        show(set.right, true);
        show(set.handBrake, true);
        show(set.accel, false);
        show(set.brake, false);
        show(set.rightForAuto, false);
        // Built in place: this runs every frame and must not allocate.
        char line[64] = "Arross Controls Value\t";
        const std::size_t prefix = std::strlen(line);
        // to_chars adds no terminator, so the text length comes from end. The prefix takes 22 of
        // the 64 characters, leaving 42 for the number; if the conversion fails, only the prefix
        // is logged.
        auto [end, ec] = std::to_chars(line + prefix, line + sizeof(line), s);
        controlsLine.info(
            log(), "Arross Controls Value",
            std::string_view(line, ec == std::errc() ? static_cast<std::size_t>(end - line) : prefix),
            time().time);
        break;
    }
    case kTiltAuto:
        arm(set.left, false);
        arm(set.rightForAuto, false);
        arm(set.right, false);
        // Must precede Handsfree, which multiplies the steering by a in this scheme.
        a = autoThrottle;
        Handsfree();
        b = axis("Jump");
        show(set.handBrake, true);
        show(set.brake, false);
        show(set.rightForAuto, false);
        show(set.right, false);
        show(set.accel, false);
        show(set.left, false);
        break;
    case kTiltManual:
        arm(set.accel, true);
        arm(set.right, false);
        arm(set.left, false);
        arm(set.rightForAuto, false);
        // The throttle follows the player here, where the other two schemes use the fixed
        // autoThrottle.
        a = axis("Vertical");
        Handsfree();
        // The brake input keeps its last value: the brake pedal drives the throttle axis backwards instead.
        show(set.accel, true);
        show(set.brake, true);
        show(set.left, false);
        show(set.right, false);
        show(set.handBrake, false);
        show(set.rightForAuto, false);
        break;
    default:
        break;
    }
}

// Race modes and career keep separate sets of controls. In any other mode nothing is mapped, and
// a, s and b keep their values.
void playerController::mapInput(GameMode mode, ControlScheme scheme) {
    if (isRaceMode(mode)) {
        applyScheme(scheme, {left, right, accel, brake, handBrake, rightForAuto});
    } else if (mode == GameMode::Career) {
        const Controls career{left1, right1, accel1, brake1, handBrake1, rightForAuto1};
        // The arrow pass always runs first, and a tilt scheme then overrides it. This matters for
        // manual tilt, which does not set b itself: in career b has just been read from "Jump",
        // while in a race it stays as it was.
        applyScheme(kArrows, career);
        if (scheme == kTiltAuto || scheme == kTiltManual) applyScheme(scheme, career);
    }
}

// Returns false once the race is finished, telling update to skip the normal drive call. The
// caller must have checked ds and ds->rb. The checkpointManager is looked up on the body's object
// and kept once found.
bool playerController::finishAndRecover(GameMode mode, ControlScheme scheme) {
    const bool race = isRaceMode(mode);
    if (!race && mode != GameMode::Career) return true;
    if (!cpm) cpm = ds->rb->object().getComponent<checkpointManager>();

    const int totalLaps = race ? raceMonitor::totallaps : CheckPointMonitor::totallaps;
    // Finished means the lap after the last has begun: with 3 laps, when lap reads 4. From then on
    // the car gets full throttle and the fixed finishSteer, whatever the player does.
    if (cpm && cpm->lap == totalLaps + 1) {
        if (ds->highAccel) ds->highAccel->stop();
        ds->Go(1.0f, finishSteer, 0.0f);
        return false;
    }

    const float now = static_cast<float>(time().time);
    const bool racing = race ? raceMonitor::racing : CheckPointMonitor::racing;
    // The stuck clock restarts while the car moves faster than 1 unit a second, and also while
    // racing is off, so waiting at the start never counts as being stuck.
    if (glm::length(ds->rb->velocity()) > 1.0f || !racing) lasttimemoving = now;

    // No respawn point until a checkpoint has been passed.
    if (!cpm || !cpm->lastCp) return true;
    engine::Transform& body = ds->rb->object().transform;
    const engine::Transform& cp = cpm->lastCp->transform;
    const bool fallen = body.position().y < -5.0f;
    if (race) {
        // Manual tilt gets longer because the player may simply be off the throttle. If the car
        // last moved at 20 s, it is put back after 24 s in that scheme and after 21 s in the other
        // two.
        const bool stuck = (scheme == kTiltManual && now > lasttimemoving + 4.0f) ||
                           ((scheme == kArrows || scheme == kTiltAuto) && now > lasttimemoving + 1.0f);
        if (stuck || fallen)
            body.setPositionAndRotation(cp.position() - glm::vec3(0.0f, 2.0f, 0.0f), cp.rotation());
    } else {
        // The career track's own fall catchers bring the car back in the arrow scheme there.
        const bool fallCounts = !(scheme == kArrows && scene().name() == sceneName(SceneId::CheckPointMode));
        // In career one second at a standstill is enough in every scheme, and fallCounts limits
        // only the fall rule. The car is placed exactly at the checkpoint, without the race's
        // 2-unit drop.
        if (now > lasttimemoving + 1.0f || (fallen && fallCounts))
            body.setPositionAndRotation(cp.position(), cp.rotation());
    }
    return true;
}

// Passes the values set by mapInput to the car, then updates skid and engine sound in the same
// frame.
void playerController::drive(GameMode mode) {
    const bool racing = isRaceMode(mode) ? raceMonitor::racing : CheckPointMonitor::racing;
    // Steering and brake still reach the wheels during the countdown.
    if (!racing) a = 0.0f;
    ds->Go(a, s, b);
    ds->CheckForSkid();
    ds->CalculateEngineSound();
}

// Input is mapped before the Drive check, so the on-screen controls match the scheme even when
// there is no car to drive. finishAndRecover comes before drive because a finished car must not
// receive the player's input.
void playerController::update() {
    const GameMode mode = gameMode(runtime());
    const ControlScheme scheme = controlScheme(runtime().service<engine::Profile>());
    mapInput(mode, scheme);
    if (!ds || !ds->rb) return;
    if (!finishAndRecover(mode, scheme)) return;
    drive(mode);
}

// Restarts the stuck clock: called at 50 s, a limit of one second cannot respawn the car before 51
// s. The fall rule is not delayed.
void playerController::takeOverHere() {
    lasttimemoving = static_cast<float>(time().time);
}

// Finds the monitor at the time of the call, so it does not depend on start having filled
// controlPanel. Modes other than race and career open nothing.
void playerController::OpenControlPanel() {
    const GameMode mode = gameMode(runtime());
    engine::Object* panel = nullptr;
    if (isRaceMode(mode)) {
        if (auto* m = scene().findObjectOfType<raceMonitor>()) panel = m->controlPanel;
    } else if (mode == GameMode::Career) {
        if (auto* m = scene().findObjectOfType<CheckPointMonitor>()) panel = m->controlPanel;
    }
    show(panel, true);
}

// Shared by the three select methods. Storing the scheme is enough to apply it, since update reads
// it from the profile every frame. The panel is closed and time resumed even when there is no
// profile to write to.
void playerController::selectScheme(ControlScheme scheme) {
    if (auto* profile = runtime().service<engine::Profile>()) storeControlScheme(*profile, scheme);
    engine::Object* panel = nullptr;
    if (isRaceMode(gameMode(runtime()))) {
        if (auto* m = scene().findObjectOfType<raceMonitor>()) panel = m->controlPanel;
    } else if (auto* m = scene().findObjectOfType<CheckPointMonitor>()) {
        panel = m->controlPanel;
    }
    show(panel, false);
    // Resumes the game when the panel was opened from the pause menu.
    time().timeScale = 1.0f;
}

void playerController::SelectArrowControl() {
    selectScheme(kArrows);
}
void playerController::SelectTiltAutoControl() {
    selectScheme(kTiltAuto);
}
void playerController::SelectTiltManualControl() {
    selectScheme(kTiltManual);
}

} // namespace game
