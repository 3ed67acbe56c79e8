// NewUIHandler: the controls panel of the menu writes "Controls" and marks the chosen option.
#include "game/input/NewUIHandler.hpp"

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/shared/control_scheme.hpp"

namespace game {

namespace {

// Does nothing for an unset button or one without a label, so mark can pass every option
// unchecked.
void setLabel(engine::Button* button, const char* text, const glm::vec4& colour) {
    engine::Text* label = button ? button->label() : nullptr;
    if (!label) return;
    label->text = text;
    label->color = colour;
}

// The menu offers the two schemes only while one of them is in use.
bool menuMayChange(const engine::Profile* profile) {
    // Manual tilt matches neither scheme, so while it is stored both select methods return before
    // writing or relabelling anything.
    const ControlScheme now = controlScheme(profile);
    return now == ControlScheme::Arrows || now == ControlScheme::TiltAuto;
}

} // namespace

// Swaps the two objects' visibility; CloseControlPanel is the exact reverse, and each is checked
// separately.
void NewUIHandler::OpenControlPanel() {
    if (ControlPanel) ControlPanel->setActive(true);
    if (AllUiData) AllUiData->setActive(false);
}

void NewUIHandler::CloseControlPanel() {
    if (ControlPanel) ControlPanel->setActive(false);
    if (AllUiData) AllUiData->setActive(true);
}

// Rewrites all three labels on every choice, so the option marked before goes back to "Select"
// without being remembered.
void NewUIHandler::mark(engine::Button* chosen) {
    for (engine::Button* b : {ArrowControlButton, GyroAutoButton, GyroManualButton})
        if (b == chosen)
            setLabel(b, "Selected", selectedColour);
        else
            setLabel(b, "Select", selectColour);
}

void NewUIHandler::SelectArrowControl() {
    engine::Profile* profile = runtime().service<engine::Profile>();
    // The null test comes first, so menuMayChange is only asked about a real profile.
    if (!profile || !menuMayChange(profile)) return;
    storeControlScheme(*profile, ControlScheme::Arrows);
    mark(ArrowControlButton);
}

void NewUIHandler::SelectGyroAutoControl() {
    engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile || !menuMayChange(profile)) return;
    // Stored before the label changes, so "Selected" appears only after the scheme was handed to
    // the profile.
    storeControlScheme(*profile, ControlScheme::TiltAuto);
    mark(GyroAutoButton);
}

} // namespace game
