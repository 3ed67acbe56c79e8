// OptionsPanel: the settings panel's options: music and effects volume, fullscreen, interstitials, and the
// bindings.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/input/input_bindings.hpp"
#include "game/shell/gameOptions.hpp"

namespace engine {
class Button;
class Slider;
} // namespace engine

namespace game {

// Every change is stored and applied at once. A binding button waits for the next key (or pad button)
// and binds it; Escape, or a press elsewhere, gives up waiting.
class OptionsPanel : public engine::Component {
public:
    engine::Object* panel = nullptr; // what closeSetting hides
    engine::Slider* musicVolume = nullptr;
    engine::Slider* effectsVolume = nullptr;
    engine::Button* fullscreenButton = nullptr;
    engine::Button* interstitialsButton = nullptr;
    std::array<engine::Button*, engine::ActionCount> keyButtons{};
    std::array<engine::Button*, engine::ActionCount> padButtons{};

    void start() override;
    void update() override;

    void toggleFullscreen();
    void toggleInterstitials();
    void bindKey(engine::Action action);
    void bindPad(engine::Action action);
    void resetBindings();
    void closeSetting();

    // Waiting for a key or pad button, or it stopped waiting this frame: Escape and B belong to it then.
    bool capturesInput() const;

private:
    enum class Waiting { Nothing, Key, Pad };
    void changed();
    void showLabels();
    void stopWaiting();

    GameOptions options;
    Waiting waiting = Waiting::Nothing;
    engine::Action waitingFor = engine::Action::Count;
    std::uint64_t waitStartFrame = 0;
    std::uint64_t waitEndFrame = 0;
};

} // namespace game
