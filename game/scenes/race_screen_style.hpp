// The race screen's colours, shared by its boxes, panels and texts.
#pragma once

#include <glm/glm.hpp>

namespace game::raceStyle {

inline constexpr glm::vec4 shade{0.03f, 0.04f, 0.07f, 0.82f}; // boxes and panels over the track
inline constexpr glm::vec4 white{1.0f};
inline constexpr glm::vec4 dim{1.0f, 1.0f, 1.0f, 0.7f}; // labels beside a value
inline constexpr glm::vec4 gold{1.0f, 0.84f, 0.30f, 1.0f};

} // namespace game::raceStyle
