// Drawing computer names for one race.
#include "game/vehicle/race_names.hpp"

#include <algorithm>

#include "engine/core/random.hpp"

namespace game {

// Each draw gathers the names still open in a round, picks one at random and records it in taken,
// which later draws check through free.
bool RaceNames::free(std::string_view name, std::string_view playerName) const {
    return !name.empty() && name != playerName && std::find(taken.begin(), taken.end(), name) == taken.end();
}

std::string RaceNames::draw(const std::array<std::string, 26>& table, std::string_view playerName,
                            engine::Random& random) {
    for (int round = 1;; ++round) {
        // The candidates of this round: the table's names (or, later rounds, numbered), each once.
        std::array<std::string, 26> candidates;
        std::size_t count = 0;
        for (const std::string& entry : table) {
            std::string name = round == 1 ? entry : entry + " " + std::to_string(round);
            // A name listed twice in the table becomes a candidate once, so it gets no double
            // chance.
            const bool seen =
                std::find(candidates.begin(), candidates.begin() + count, name) != candidates.begin() + count;
            if (!seen && free(name, playerName)) candidates[count++] = std::move(name);
        }
        // An empty round moves on to the next number; since taken is finite, some round has a free
        // name.
        if (count == 0) continue;
        std::string chosen = candidates[static_cast<std::size_t>(random.range(0, static_cast<int>(count)))];
        taken.push_back(chosen);
        return chosen;
    }
}

} // namespace game
