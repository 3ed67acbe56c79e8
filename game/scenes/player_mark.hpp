// The player's own colour: the marker over the player's car and the player's row on the results board.
#pragma once

#include <glm/glm.hpp>

namespace game {

inline constexpr glm::vec4 kPlayerMarkColour{1.0f, 0.78f, 0.12f, 1.0f};

} // namespace game
