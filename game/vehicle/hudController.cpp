// hudController: the race overlay's opacity, from the stored setting while racing and toggled with H.
#include "game/vehicle/hudController.hpp"

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/canvas_group.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/race_flags.hpp"

namespace game {

// The opacity is loaded once at start, and while racing each update copies it onto the canvas
// group, so the key toggle must also land in hudSetting to outlast the next frame.
void hudController::start() {
    canvasGroup = object().getComponent<engine::CanvasGroup>();
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    if (auto* profile = runtime().service<engine::Profile>(); profile && profile->hasKey(keys::hud))
        hudSetting = profile->getFloat(keys::hud);
}

void hudController::update() {
    if (!canvasGroup) return;
    if (raceFlags.racing) canvasGroup->alpha = hudSetting; // raceMonitor.racing
    const auto* input = runtime().service<engine::Input>();
    if (input && input->keyDown(engine::Key::H)) {
        // Anything but exactly 1 counts as hidden: a stored 0.5 goes to 1 at the first press, then
        // to 0 at the next.
        canvasGroup->alpha = canvasGroup->alpha == 1.0f ? 0.0f : 1.0f;
        hudSetting = canvasGroup->alpha;
        if (auto* profile = runtime().service<engine::Profile>()) profile->setFloat(keys::hud, hudSetting);
    }
}

} // namespace game
