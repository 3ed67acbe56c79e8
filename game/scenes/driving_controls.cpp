// The driving controls of every race scene, laid out for thumbs: steering bottom left, pedals bottom right.
#include "game/scenes/driving_controls.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/input/playerController.hpp"
#include "game/race/pauseGame.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/race_panels.hpp"
#include "game/shared/control_scheme.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/stopCar.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

const glm::vec4 kShade{0.02f, 0.03f, 0.05f, 0.72f};
const glm::vec4 kWhite{1.0f};

// Makes one touch button that feeds `value` into the named axis. It hands back the button's object
// rather than the button, because DrivingControls and the monitors hold plain objects.
engine::Object& touch(engine::Object& canvas, AnchorPreset anchor, glm::vec2 at, glm::vec2 size,
                      const char* label, const char* axis, float value, const char* name) {
    return engine::makeTouchAxisButton(canvas, rectAt(anchor, at, size), label, axis, value, name).object();
}

// Needs c.pause to be set already: the RESUME callback copies that pointer when the button is
// made, so a pauseGame added later would not reach it. Fills c.pauseMenu for the caller to pass
// on.
void addPauseMenu(engine::Scene& scene, engine::Object& canvas, DrivingControls& c) {
    engine::Runtime* rt = &scene.runtime();
    // The scene's index is taken now and copied into the RESTART callback, which runs long after
    // this function has returned.
    const int self = scene.index();
    engine::Panel& menu = engine::makePanel(canvas, engine::stretch(), kShade, "PauseMenu");
    engine::makeText(menu.object(), rectAt(AnchorPreset::Center, {0, 170}, {600, 90}), "PAUSED", 64, kWhite,
                     engine::TextAnchor::MiddleCenter, "Title");
    pauseGame* pause = c.pause;
    engine::makeButton(
        menu.object(), rectAt(AnchorPreset::Center, {0, 50}, {320, 72}), "RESUME",
        [pause] { pause->ResumeGame(); }, "ResumeGame");
    // A restart or the way home never leaves the clock frozen.
    engine::makeButton(
        menu.object(), rectAt(AnchorPreset::Center, {0, -40}, {320, 72}), "RESTART",
        [rt, self] {
            rt->time().timeScale = 1.0f;
            rt->loadScene(self);
        },
        "Restart");
    engine::makeButton(
        menu.object(), rectAt(AnchorPreset::Center, {0, -130}, {320, 72}), "HOME",
        [rt] {
            rt->time().timeScale = 1.0f;
            loadScene(*rt, SceneId::HomeMenu);
        },
        "Home");
    c.pauseMenu = &menu.object();
    // Hidden only once its title and buttons are in place. addDrivingControls then gives the
    // object to pauseGame.
    menu.object().setActive(false);
}

// The scheme chooser. With the race's panels it pauses the race and marks the scheme in force; a scene with
// a pause of its own has the player controller open and close it.
void addControlPanel(engine::Object& canvas, DrivingControls& c, playerController& controller) {
    // Null when the scene has its own pause. The callbacks below copy this value, so c.panels must
    // be filled before this function is called; setting it afterwards would leave them calling the
    // controller directly.
    RacePanels* panels = c.panels;
    playerController* pc = &controller;
    // Over the whole screen, as the pause menu is: the race stands still behind it.
    engine::Panel& backdrop =
        engine::makePanel(canvas, engine::stretch(), {0.0f, 0.0f, 0.0f, 0.45f}, "ControlPanel");
    engine::Panel& panel =
        engine::makePanel(backdrop.object(), rectAt(AnchorPreset::Center, {0, 0}, {520, 360}), kShade, "Box");
    panel.cornerRadius = 16.0f;
    engine::makeText(panel.object(), rectAt(AnchorPreset::Top, {0, -20}, {480, 60}), "CONTROLS", 40, kWhite,
                     engine::TextAnchor::MiddleCenter, "Title");
    // One row of the chooser. `select` is the controller method used when there is no RacePanels,
    // `operation` names the button's object, and `y` is its height from the middle of the box.
    // Rows are 80 apart and 64 high, which leaves gaps of 16.
    struct Choice {
        const char* label;
        ControlScheme scheme;
        void (playerController::*select)();
        const char* operation;
        float y;
    };
    const Choice choices[] = {
        {"ARROW BUTTONS", ControlScheme::Arrows, &playerController::SelectArrowControl, "SelectArrowControl",
         40.0f},
        {"TILT (AUTO)", ControlScheme::TiltAuto, &playerController::SelectTiltAutoControl,
         "SelectTiltAutoControl", -40.0f},
        {"TILT (MANUAL)", ControlScheme::TiltManual, &playerController::SelectTiltManualControl,
         "SelectTiltManualControl", -120.0f}};
    // The count must match the rows of `choices`, and a row's position is also its index in
    // panels->schemeButtons, so reordering the rows reorders those too.
    for (std::size_t i = 0; i < 3; ++i) {
        const Choice& ch = choices[i];
        // Copied out of the row because `choices` is local and gone by the time a button is
        // pressed.
        const ControlScheme scheme = ch.scheme;
        const auto select = ch.select;
        engine::Button& b = engine::makeButton(
            panel.object(), rectAt(AnchorPreset::Center, {0, ch.y}, {400, 64}), ch.label,
            [panels, pc, scheme, select] {
                // With panels the choice goes through RacePanels, which is given the controller at
                // the end of addDrivingControls. Without them the row's method is called on the
                // controller itself.
                if (panels)
                    panels->choose(scheme);
                else
                    (pc->*select)();
            },
            ch.operation);
        if (panels) panels->schemeButtons[i] = &b;
    }
    // The backdrop is recorded, not the box inside it, so that switching this one object hides the
    // dimming and the choices together.
    c.controlPanel = &backdrop.object();
    backdrop.object().setActive(false);
    // Stands right of the pause button, which starts at 24 and is 80 wide: 24 + 80 = 104, and a
    // gap of 16 gives 120. Move or widen one and the other has to follow.
    c.controlsButton = &engine::makeButton(
                            canvas, rectAt(AnchorPreset::TopLeft, {120, -24}, {170, 64}), "CONTROLS",
                            [panels, pc] {
                                if (panels)
                                    panels->openControls();
                                else
                                    pc->OpenControlPanel();
                            },
                            "OpenControlPanel")
                            .object();
}

// A panel dressed in the button style, with no click callback: what it does is left to the stopCar
// component. It hangs below the pause button, whose lower edge is at -24 - 64 = -88, so -104
// leaves a gap of 16.
void addStopButton(engine::Object& canvas, DrivingControls& c) {
    engine::Panel& stop = engine::makePanel(canvas, rectAt(AnchorPreset::TopLeft, {24, -104}, {120, 64}),
                                            engine::uiStyle::buttonColor, "StopCar");
    stop.cornerRadius = engine::uiStyle::cornerRadius;
    engine::makeText(stop.object(), engine::stretch(), "STOP", engine::uiStyle::labelSize, kWhite,
                     engine::TextAnchor::MiddleCenter, "Text");
    stop.object().addComponent<stopCar>();
    c.stopButton = &stop.object();
}

} // namespace

// Makes the touch buttons first, then the scheme chooser and the stop button, and with `racePause`
// also the pause parts and their wiring. The result is a set of borrowed pointers into the scene,
// returned by value; it owns nothing.
DrivingControls addDrivingControls(engine::Scene& scene, engine::Object& canvas, playerController& controller,
                                   bool racePause) {
    DrivingControls c;
    // The touch buttons in one group, so that a finished race can put them all away at once.
    engine::Object& buttons = engine::makeGroup(canvas, engine::stretch(), "DrivingButtons").object();
    c.drivingButtons = &buttons;
    c.left =
        &touch(buttons, AnchorPreset::BottomLeft, {40, 40}, {170, 170}, "<", "Horizontal", -1.0f, "Left");
    c.right =
        &touch(buttons, AnchorPreset::BottomLeft, {240, 40}, {170, 170}, ">", "Horizontal", 1.0f, "Right");
    // The accelerator and the handbrake share the thumb spot: no scheme shows both.
    c.accel =
        &touch(buttons, AnchorPreset::BottomRight, {-40, 40}, {170, 210}, "GAS", "Vertical", 1.0f, "Accel");
    c.handBrake = &touch(buttons, AnchorPreset::BottomRight, {-40, 40}, {230, 170}, "H-BRAKE", "Jump", 1.0f,
                         "HandBrake");
    c.brake = &touch(buttons, AnchorPreset::BottomRight, {-240, 40}, {170, 170}, "BRAKE", "Vertical", -1.0f,
                     "Brake");
    // Left of the brake, which covers 240 to 240 + 170 = 410 from the right edge; a gap of 30
    // gives 440. It drives the same axis and value as the ordinary right button.
    c.rightForAuto = &touch(buttons, AnchorPreset::BottomRight, {-440, 40}, {170, 170}, ">", "Horizontal",
                            1.0f, "RightForAuto");
    c.rightForAuto->setActive(false);
    // On this path c.panels is still null, which is what makes the chooser's buttons call the
    // controller directly. pause, panels, pauseButton and pauseMenu stay null in the result, so
    // callers that pass false must not use them.
    if (!racePause) {
        addControlPanel(canvas, c, controller);
        addStopButton(canvas, c);
        return c;
    }

    // These two components come before the chooser and the pause menu, whose callbacks copy
    // c.panels and c.pause as they are built.
    engine::Object& pauseHolder = scene.createObject("Pause");
    c.pause = &pauseHolder.addComponent<pauseGame>();
    c.panels = &pauseHolder.addComponent<RacePanels>();
    RacePanels* panels = c.panels;
    // The press goes to RacePanels rather than straight to pauseGame, since RacePanels also looks
    // after the scheme chooser and lets only one panel be open.
    c.pauseButton = &engine::makeButton(
                         canvas, rectAt(AnchorPreset::TopLeft, {24, -24}, {80, 64}), "II",
                         [panels] { panels->togglePause(); }, "pauseGameFunction")
                         .object();
    addControlPanel(canvas, c, controller);
    addStopButton(canvas, c);
    addPauseMenu(scene, canvas, c);
    // Wired last because the menu and the buttons did not exist when the components were added.
    // The button callbacks reach these fields through the component pointers when pressed, so
    // filling them now is early enough.
    c.pause->pauseMenu = c.pauseMenu;
    c.pause->pausebutton = c.pauseButton;
    panels->pause = c.pause;
    panels->controller = &controller;
    panels->controlPanel = c.controlPanel;
    panels->controlsButton = c.controlsButton;
    panels->drivingButtons = c.drivingButtons;
    panels->stopButton = c.stopButton;
    // Climbs from the given object to the top of its tree and collects each Canvas on the way,
    // nearest first. The given object is included, so it may be a canvas itself or a group inside
    // one.
    for (engine::Object* o = &canvas; o; o = o->parent())
        if (auto* root = o->getComponent<engine::Canvas>()) panels->canvases.push_back(root);
    return c;
}

// Works for either value of `racePause`, because the seven fields copied here are filled before
// the early return in addDrivingControls. The monitor borrows the objects and must not outlive the
// scene.
void handControlsTo(raceMonitor& monitor, const DrivingControls& c) {
    monitor.left = c.left;
    monitor.right = c.right;
    monitor.accel = c.accel;
    monitor.brake = c.brake;
    monitor.handBrake = c.handBrake;
    monitor.rightForAuto = c.rightForAuto;
    monitor.controlPanel = c.controlPanel;
}

// Copies the same seven pointers as the raceMonitor overload. A control added to one of the two
// has to be added to the other as well.
void handControlsTo(CheckPointMonitor& monitor, const DrivingControls& c) {
    monitor.Left = c.left;
    monitor.Right = c.right;
    monitor.Accel = c.accel;
    monitor.Brake = c.brake;
    monitor.HandBrake = c.handBrake;
    monitor.RightForAuto = c.rightForAuto;
    monitor.controlPanel = c.controlPanel;
}

} // namespace game
