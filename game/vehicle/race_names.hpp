// The names the computer cars of one race carry: drawn from the table without repeats, never the player's.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.hpp"

namespace engine {
class Random;
}

namespace game {

// One per race scene. The finish finds the player's place by the player's name on the results rows, so no
// computer car may carry that name, and two cars sharing a name would make the rows ambiguous.
class RaceNames : public engine::SceneSystem {
public:
    // A name from `table` that no car of this race has drawn yet and that differs from `playerName`. When the
    // table runs out, its names come round again with a number ("Ravi 2").
    std::string draw(const std::array<std::string, 26>& table, std::string_view playerName,
                     engine::Random& random);
    const std::vector<std::string>& given() const { return taken; }

private:
    bool free(std::string_view name, std::string_view playerName) const;
    std::vector<std::string> taken;
};

} // namespace game
