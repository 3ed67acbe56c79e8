// Toast: showing a notice, and its fade-out in unscaled time.
#include "engine/ui/toast.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"

namespace engine {

// Runs a notice through three stages: shown at full opacity, faded by update, then hidden. The
// start time and the up flag drive it, and update does nothing while no notice is up.
void Toast::show(std::string_view text) {
    if (message) message->text.assign(text.data(), text.size());
    shownAt = runtime().time().unscaledTime;
    up = true;
    // A notice that replaces a fading one must start opaque again.
    if (fade) fade->alpha = 1.0f;
    if (bubble) bubble->setActive(true);
}

void Toast::hide() {
    up = false;
    if (bubble) bubble->setActive(false);
}

void Toast::update() {
    if (!up) return;
    const double age = runtime().time().unscaledTime - shownAt;
    const double fadeEnd = static_cast<double>(showSeconds) + static_cast<double>(fadeSeconds);
    if (age >= fadeEnd) {
        hide();
        return;
    }
    if (fade && age > showSeconds && fadeSeconds > 0.0f)
        fade->alpha = std::clamp(static_cast<float>((fadeEnd - age) / fadeSeconds), 0.0f, 1.0f);
}

} // namespace engine
