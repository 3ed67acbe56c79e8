// coinManager: a text showing the coin balance, refreshed every frame.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"

namespace engine {
class Text;
}

namespace game {

class coinManager : public engine::Component {
public:
    engine::Text* coinsText = nullptr; // the text of the scene object named "coins", taken on creation
    engine::Text* levelText = nullptr; // nothing writes it
    std::int32_t totalCoins = 100;     // nothing reads it

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void refresh();
};

} // namespace game
