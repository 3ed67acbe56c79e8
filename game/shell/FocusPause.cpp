// FocusPause: the window's focus loss calls the scene's pause operation.
#include "game/shell/FocusPause.hpp"

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "game/race/pauseGame.hpp"
#include "game/shared/game_mode.hpp"

namespace game {

// Polls the input each frame and, when it reports a lost focus, hands over to the active scene's
// pauseGame, so the pause itself is done there.
void FocusPause::update() {
    const engine::Input* input = runtime().service<engine::Input>();
    if (!input || !input->focusLost()) return;
    // This object sits in the kept scene, so the search has to go through the active one, where
    // the race's pauseGame is.
    const engine::Scene* active = runtime().activeScene();
    pauseGame* pause = active ? active->findObjectOfType<pauseGame>() : nullptr;
    if (!pause || isOnline(gameMode(runtime()))) return;
    const bool alreadyPaused = pause->pauseMenuShown();
    if (alreadyPaused || time().timeScale == 0.0f) return;
    log().info("window lost the focus: race paused");
    pause->pauseGameFunction();
}

FocusPause& addFocusPause(engine::Runtime& runtime) {
    engine::Object& o = runtime.keptScene().createObject("FocusPause");
    return o.addComponent<FocusPause>();
}

} // namespace game
