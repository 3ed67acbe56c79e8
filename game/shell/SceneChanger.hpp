// SceneChanger: the buttons back to the home menu and out of the game.
#pragma once

#include "engine/core/component.hpp"

namespace game {

class SceneChanger : public engine::Component {
public:
    void changeScene();     // the home menu
    void QuitApplication(); // ends the game at the end of the frame
};

} // namespace game
