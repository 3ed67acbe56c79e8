// coinManager: "coins" in plain decimal digits, a minus sign when negative.
#include "game/garage/coinManager.hpp"

#include <array>
#include <charconv>
#include <string_view>

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/text.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

void coinManager::awake() {
    // Hidden ones too: a result panel that opens later carries its balance from the start.
    if (engine::Object* o = scene().find("coins", true)) coinsText = o->getComponent<engine::Text>();
}

void coinManager::onEnable() {
    refresh(); // a panel opening shows the balance in its first frame, not what it showed when it closed
}

void coinManager::update() {
    refresh();
}

void coinManager::refresh() {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    if (!coinsText || !profile) return;
    std::array<char, 16> digits{};
    const auto end =
        std::to_chars(digits.data(), digits.data() + digits.size(), profile->getInt(keys::coins)).ptr;
    const std::string_view now(digits.data(), static_cast<std::size_t>(end - digits.data()));
    // Written only when it changed, so the glyphs are not laid out again every frame.
    if (coinsText->text != now) coinsText->text.assign(now);
}

} // namespace game
