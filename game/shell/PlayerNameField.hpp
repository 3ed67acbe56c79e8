// PlayerNameField: the menu's name field: shows the player's name and stores a new one.
#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace engine {
class InputField;
}

namespace game {

// On the input field's object. An entry of 1 to 16 visible characters becomes "playerName"; an empty or
// blank one keeps the old name, which the field then shows again.
class PlayerNameField : public engine::Component {
public:
    // Until a name is stored the field stays empty (rather than showing the default name), so that a first
    // run can ask for one.
    bool blankWhenUnnamed = false;

    void start() override;

private:
    void endEdit(engine::InputField& field);
    std::string shown() const;
};

} // namespace game
