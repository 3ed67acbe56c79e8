// The coin card: label, balance and the component that keeps the balance current.
#include "game/scenes/coin_display.hpp"

#include "engine/ui/ui_builders.hpp"
#include "game/garage/coinManager.hpp"
#include "game/scenes/menu_screen.hpp"

namespace game {

using engine::AnchorPreset;
using engine::rectAt;

// Builds the card in three parts: the label against the left edge, the balance against the right,
// and coinManager on the card itself. The "coins" text starts at "0" and is made before
// coinManager is added. The returned text belongs to the scene; callers only borrow it.
engine::Text& addCoinDisplay(engine::Object& parent, const engine::UiPlacement& at) {
    engine::Panel& purse = engine::makePanel(parent, at, menu::card, "CoinPanel");
    purse.cornerRadius = 12.0f;
    engine::makeText(purse.object(), rectAt(AnchorPreset::Left, {16, 0}, {100, 44}), "COINS", 22, menu::dim,
                     engine::TextAnchor::MiddleLeft, "CoinLabel");
    engine::Text& coins = engine::makeText(purse.object(), rectAt(AnchorPreset::Right, {-16, 0}, {140, 44}),
                                           "0", 30, menu::gold, engine::TextAnchor::MiddleRight, "coins");
    coins.bold = true;
    purse.object().addComponent<coinManager>();
    return coins;
}

} // namespace game
