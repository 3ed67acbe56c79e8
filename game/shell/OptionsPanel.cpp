// OptionsPanel: the controls of the settings panel, their labels, and listening for a new binding.
#include "game/shell/OptionsPanel.hpp"

#include <string>

#include "engine/app/displays.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace game {

namespace {

// Keeps one set of options in step with the profile, the running game and the panel's controls.
// start() reads the options and fills the controls; from then on a slider, toggle or binding
// alters the set and calls changed(), which stores, applies and relabels. Choosing a binding takes
// several frames: bindKey() or bindPad() notes the action and the frame, and update() looks for
// the press until it gets one or Escape ends the wait.
constexpr std::array<const char*, engine::PadButtonCount> kPadLabels = {
    "none", "A",  "B",  "X",  "Y",        "Back",       "Guide",      "Start",
    "L3",   "R3", "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};

void setLabel(engine::Button* b, const std::string& text) {
    if (engine::Text* label = b ? b->label() : nullptr; label && label->text != text) label->text = text;
}

std::string keysLabel(const engine::InputBindings& b, engine::Action a) {
    std::string out;
    for (engine::Key k : b.keys[static_cast<std::size_t>(a)]) {
        // Unused slots are left out, so two keys are joined by one " / " and an action with no key
        // at all reads "none".
        if (k == engine::Key::None) continue;
        if (!out.empty()) out += " / ";
        out += engine::keyName(k);
    }
    return out.empty() ? "none" : out;
}

} // namespace

void OptionsPanel::start() {
    options = readOptions(runtime().service<engine::Profile>(), &log());
    if (musicVolume) {
        // The value is set before the listener is added, so showing the stored volume does not run
        // changed() and write it back.
        musicVolume->setValue(options.musicVolume);
        musicVolume->onValueChanged.addListener([this](float v) {
            options.musicVolume = v;
            changed();
        });
    }
    if (effectsVolume) {
        effectsVolume->setValue(options.effectsVolume);
        effectsVolume->onValueChanged.addListener([this](float v) {
            options.effectsVolume = v;
            changed();
        });
    }
    showLabels();
}

void OptionsPanel::changed() {
    if (engine::Profile* profile = runtime().service<engine::Profile>()) storeOptions(*profile, options);
    // Applied before the labels are drawn, because showLabels() asks the displays, not the
    // options, whether the window is fullscreen.
    applyOptions(runtime(), options);
    showLabels();
}

void OptionsPanel::showLabels() {
    const engine::Displays* displays = runtime().service<engine::Displays>();
    const bool full = displays ? displays->fullscreen() : options.fullscreen.value_or(false);
    setLabel(fullscreenButton, full ? "FULLSCREEN: ON" : "FULLSCREEN: OFF");
    setLabel(interstitialsButton, options.interstitials ? "ADS AFTER RACES: ON" : "ADS AFTER RACES: OFF");
    for (std::size_t i = 0; i < engine::ActionCount; ++i) {
        const auto a = static_cast<engine::Action>(i);
        const bool keyWait = waiting == Waiting::Key && waitingFor == a;
        const bool padWait = waiting == Waiting::Pad && waitingFor == a;
        setLabel(keyButtons[i], keyWait ? "press a key..." : keysLabel(options.bindings, a));
        // The label table is indexed by the pad button's numeric value, so its entries must stay
        // in the order of that enum.
        setLabel(padButtons[i], padWait ? "press a button..."
                                        : kPadLabels[static_cast<std::size_t>(options.bindings.pad[i])]);
    }
}

void OptionsPanel::toggleFullscreen() {
    const engine::Displays* displays = runtime().service<engine::Displays>();
    const bool now = displays ? displays->fullscreen() : options.fullscreen.value_or(false);
    // Flips what the window really shows, which may differ from the stored choice. From here on
    // the option holds a value, so it is also stored and applied.
    options.fullscreen = !now;
    changed();
}

void OptionsPanel::toggleInterstitials() {
    options.interstitials = !options.interstitials;
    changed();
}

void OptionsPanel::bindKey(engine::Action action) {
    waiting = Waiting::Key;
    waitingFor = action;
    // Remembered so that update() skips this frame, whose key press may be the one that pressed
    // the button.
    waitStartFrame = time().frameCount;
    showLabels();
}

void OptionsPanel::bindPad(engine::Action action) {
    waiting = Waiting::Pad;
    waitingFor = action;
    waitStartFrame = time().frameCount;
    showLabels();
}

void OptionsPanel::resetBindings() {
    stopWaiting();
    options.bindings = engine::InputBindings::defaults();
    changed();
}

void OptionsPanel::closeSetting() {
    stopWaiting();
    if (panel) panel->setActive(false);
}

void OptionsPanel::stopWaiting() {
    // Returning here keeps waitEndFrame untouched when no wait was on; otherwise closing the panel
    // would make capturesInput() true for that frame.
    if (waiting == Waiting::Nothing) return;
    waiting = Waiting::Nothing;
    waitEndFrame = time().frameCount;
    showLabels();
}

bool OptionsPanel::capturesInput() const {
    // The frame in which a wait ends still counts, so an EscapeBack that updates after this panel
    // does not take the same Escape as a way back.
    return waiting != Waiting::Nothing || waitEndFrame == time().frameCount;
}

void OptionsPanel::update() {
    if (waiting == Waiting::Nothing) return;
    const engine::Input* input = runtime().service<engine::Input>();
    // The press that started the wait (Enter on the button) is no binding.
    if (!input || time().frameCount == waitStartFrame) return;
    // Tested before lastKeyDown(), so Escape ends the wait and cannot itself be bound here; it
    // also ends a wait for a pad button.
    if (input->keyDown(engine::Key::Escape)) return stopWaiting();
    if (waiting == Waiting::Key && input->lastKeyDown() != engine::Key::None) {
        options.bindings.bindKey(waitingFor, input->lastKeyDown());
    } else if (waiting == Waiting::Pad && input->lastPadButtonDown() != engine::PadButton::None) {
        options.bindings.bindPad(waitingFor, input->lastPadButtonDown());
    } else {
        return;
    }
    stopWaiting();
    changed();
}

} // namespace game
