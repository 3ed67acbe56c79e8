// NewUIHandler: the main menu's controls panel: open, close, and the arrow and automatic-tilt options.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {
class Button;
}

namespace game {

class NewUIHandler : public engine::Component {
public:
    engine::Object* CareerMode = nullptr; // the mode and icon buttons: scene data here
    engine::Object* PlaywithFriendsMode = nullptr;
    engine::Object* QuickRace = nullptr;
    engine::Object* FaceBookIcon = nullptr;
    engine::Object* YoutubeIcon = nullptr;
    engine::Object* SettingsIcon = nullptr;
    engine::Object* RateusIcon = nullptr;
    engine::Object* MoreGamesIcon = nullptr;
    engine::Object* ExitIcon = nullptr;
    engine::Button* ArrowControlButton = nullptr; // each has a text among its children
    engine::Button* GyroAutoButton = nullptr;
    engine::Button* GyroManualButton = nullptr; // only ever marked "Select" from here
    engine::Object* ControlPanel = nullptr;
    engine::Object* AllUiData = nullptr; // the rest of the menu, hidden while the panel is open

    // The option labels, on the engine's 0-1 colour scale as the menu's author wrote them (components
    // above 1 draw as full intensity).
    static constexpr glm::vec4 selectedColour{0.0f, 255.0f, 0.0f, 186.0f};
    static constexpr glm::vec4 selectColour{255.0f, 255.0f, 255.0f, 255.0f};

    void OpenControlPanel();
    void CloseControlPanel();
    // Only while "Controls" is 0 or 1: manual tilt, chosen in a race, is changed back only there.
    void SelectArrowControl();
    void SelectGyroAutoControl();

private:
    void mark(engine::Button* chosen);
};

} // namespace game
