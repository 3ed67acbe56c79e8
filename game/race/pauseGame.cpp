// pauseGame: pausing and resuming a race, and the online variant that leaves the clock running.
#include "game/race/pauseGame.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "game/vehicle/Drive.hpp"

namespace game {

namespace {
void showMenu(pauseGame& p, bool paused) {
    if (p.pausebutton) p.pausebutton->setActive(!paused);
    if (p.pauseMenu) p.pauseMenu->setActive(paused);
}
} // namespace

bool pauseGame::pauseMenuShown() const {
    return object().activeInHierarchy() && pauseMenu && pauseMenu->activeInHierarchy();
}

void pauseGame::awake() {
    scene().system<ScenePause>().current = this;
}

void pauseGame::onDestroy() {
    if (ScenePause* lookup = scene().findSystem<ScenePause>(); lookup && lookup->current == this)
        lookup->current = nullptr;
}

void pauseGame::pauseGameFunction() {
    for (Drive* car : scene().findObjectsOfType<Drive>()) {
        if (car->highAccel) car->highAccel->stop();
        if (car->skidSound) car->skidSound->stop();
    }
    time().timeScale = 0.0f;
    showMenu(*this, true);
}

void pauseGame::ResumeGame() {
    // The squeal is left to the next skid: the cars start it only while the menu is hidden.
    for (Drive* car : scene().findObjectsOfType<Drive>())
        if (car->highAccel) car->highAccel->play();
    time().timeScale = 1.0f;
    showMenu(*this, false);
}

void pauseGame::pauseGameFunctionforPWF() {
    showMenu(*this, true);
}

} // namespace game
