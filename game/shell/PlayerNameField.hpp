// PlayerNameField: the menu's name field: shows the player's name and stores a new one.
#pragma once

#include "engine/core/component.hpp"

namespace engine {
class InputField;
}

namespace game {

// On the input field's object. An entry of 1 to 16 visible characters becomes "playerName"; an empty or
// blank one keeps the old name, which the field then shows again.
class PlayerNameField : public engine::Component {
public:
    void start() override;

private:
    void endEdit(engine::InputField& field);
};

} // namespace game
