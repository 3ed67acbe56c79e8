// CheckConnectionStatus: "OpenNoPlayerLeft" and "Disconnected" read every frame into the two notices.
#include "game/online/CheckConnectionStatus.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "game/shared/online_names.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

// Runs every frame and works only from the stored flags, so the two close methods have to change
// those flags as well as hide their panels. Without a profile service the panels keep their state.
void CheckConnectionStatus::update() {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile) return;
    const std::int32_t left = profile->getInt(keys::OpenNoPlayerLeft);
    if (left != loggedLeft) {
        log().info("Mai Check Connection Wala Debug hu" + std::to_string(left));
        loggedLeft = left;
    }
    // Only two stored values move this panel. Any other value, such as the one stored on closing,
    // leaves it as it stands.
    if (AllPlayerLeftPanel) {
        if (left == notices::leftAfterAFinish) AllPlayerLeftPanel->setActive(false);
        else if (left == notices::leftBeforeAFinish) AllPlayerLeftPanel->setActive(true);
    }
    // Visibility follows the flag on every frame, in both directions.
    if (ConnectionProblem) ConnectionProblem->setActive(profile->getInt(keys::Disconnected) == notices::disconnectedShown);
}

// The stored value matters as much as the hiding: while leftBeforeAFinish stays stored, the next
// update would show the panel again.
void CheckConnectionStatus::CloseAllPlayerLeftPanel() {
    if (AllPlayerLeftPanel) AllPlayerLeftPanel->setActive(false);
    if (engine::Profile* profile = runtime().service<engine::Profile>())
        profile->setInt(keys::OpenNoPlayerLeft, notices::leftNoticeClosed);
}

// Without the stored value, update would bring the notice back one frame later.
void CheckConnectionStatus::CloseConnectionProblem() {
    if (ConnectionProblem) ConnectionProblem->setActive(false);
    if (engine::Profile* profile = runtime().service<engine::Profile>()) profile->setInt(keys::Disconnected, notices::disconnectedClosed);
}

} // namespace game
