// RacePanels: which of the race screen's panels shows, the pause keys, and the scheme chooser's pause.
#include "game/scenes/race_panels.hpp"

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/input/playerController.hpp"
#include "game/race/pauseGame.hpp"
#include "game/shared/control_scheme.hpp"
#include "game/shared/game_mode.hpp"

namespace game {

namespace {

// The button of the scheme in force.
const glm::vec4 kInForce{0.10f, 0.45f, 0.22f, 0.95f};

void hide(engine::Object* o) {
    if (o && o->activeSelf()) o->setActive(false);
}

} // namespace

bool RacePanels::shown(const engine::Object* o) const {
    return o && o->activeInHierarchy();
}

bool RacePanels::raceOver() const {
    return shown(resultPanel) || (resultHidden && shown(notice));
}

bool RacePanels::local() const {
    return !isOnline(gameMode(runtime()));
}

void RacePanels::openControls() {
    if (raceOver() || !controller) return;
    if (pause && shown(pause->pauseMenu)) {
        hide(pause->pauseMenu); // the race stays paused behind the chooser
    } else if (pause && local()) {
        pause->pauseGameFunction();
        hide(pause->pauseMenu);
    }
    hide(controlsButton);
    controller->OpenControlPanel();
    markScheme();
}

void RacePanels::choose(ControlScheme scheme) {
    if (!controller) return;
    switch (scheme) {
    case ControlScheme::Arrows:
        controller->SelectArrowControl();
        break;
    case ControlScheme::TiltAuto:
        controller->SelectTiltAutoControl();
        break;
    case ControlScheme::TiltManual:
        controller->SelectTiltManualControl();
        break;
    default:
        return;
    }
    // The controller put the clock back; the engines and the pause button come back with it.
    if (pause) pause->ResumeGame();
    if (controlsButton) controlsButton->setActive(true);
}

void RacePanels::togglePause() {
    if (raceOver() || !pause) return;
    if (shown(controlPanel)) {
        hide(controlPanel);
        pause->ResumeGame();
        if (controlsButton) controlsButton->setActive(true);
    } else if (shown(pause->pauseMenu)) {
        pause->ResumeGame();
    } else if (local()) {
        pause->pauseGameFunction();
    } else {
        pause->pauseGameFunctionforPWF();
    }
}

void RacePanels::markScheme() {
    const ControlScheme scheme = controlScheme(runtime().service<engine::Profile>());
    for (std::size_t i = 0; i < schemeButtons.size(); ++i) {
        engine::Button* b = schemeButtons[i];
        if (!b) continue;
        const bool inForce = static_cast<std::size_t>(scheme) == i;
        if (auto* panel = b->getComponent<engine::Panel>())
            panel->color = inForce ? kInForce : engine::uiStyle::buttonColor;
        if (engine::Text* label = b->label()) label->bold = inForce;
    }
}

void RacePanels::update() {
    if (const auto* input = runtime().service<engine::Input>())
        if (input->keyDown(engine::Key::Escape) || input->keyDown(engine::Key::P)) togglePause();
    const bool panelUp = raceOver() || shown(controlPanel) || (pause && shown(pause->pauseMenu));
    for (engine::Canvas* c : canvases)
        if (c) c->keyNavigation = panelUp;

    // A notice (the video is not ready) takes the result panel's place while it is up.
    if (shown(notice) && shown(resultPanel)) {
        hide(resultPanel);
        resultHidden = true;
    } else if (resultHidden && !shown(notice)) {
        if (resultPanel) resultPanel->setActive(true);
        resultHidden = false;
    }
    if (raceOver()) {
        // Whatever asked for a pause (a lost window focus, say), the result screen does not stop: the cars
        // drive on behind it, and no menu may cover it.
        if (pause && shown(pause->pauseMenu)) pause->ResumeGame();
        hide(controlPanel);
        hide(pause ? pause->pausebutton : nullptr);
        hide(controlsButton);
        hide(stopButton);
        hide(drivingButtons);
        return;
    }
    if (shown(controlPanel)) {
        hide(pause ? pause->pauseMenu : nullptr);
        markScheme();
    }
}

} // namespace game
