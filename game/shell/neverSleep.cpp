// neverSleep and MultipleDisplay, through the loop's Displays service.
#include "game/shell/neverSleep.hpp"

#include <string>

#include "engine/app/displays.hpp"
#include "engine/core/runtime.hpp"

namespace game {

void neverSleep::awake() {
    if (engine::Displays* d = runtime().service<engine::Displays>()) d->keepAwake();
}

void MultipleDisplay::awake() {
    const engine::Displays* d = runtime().service<engine::Displays>();
    log().info("displays connected: " + std::to_string(d ? d->count() : 0));
}

} // namespace game
