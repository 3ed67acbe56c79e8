// The coin display every screen with coins shows: a card with the balance, kept by coinManager.
#pragma once

#include "engine/ui/ui_rect.hpp"

namespace engine {
class Object;
class Text;
} // namespace engine

namespace game {

// A "COINS" card whose text object is named "coins", with the coinManager that refreshes it. One per
// scene: coinManager takes the scene's object of that name.
engine::Text& addCoinDisplay(engine::Object& parent, const engine::UiPlacement& at);

} // namespace game
