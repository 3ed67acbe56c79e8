// displayLeaderboard: resets the table at start and writes the first four names into the rows every frame.
#include "game/race/displayLeaderboard.hpp"

#include "engine/ui/text.hpp"
#include "game/race/leaderBoard.hpp"

namespace game {

void displayLeaderboard::start() {
    leaderBoard::reset();
}

void displayLeaderboard::update() {
    refresh();
}

void displayLeaderboard::refresh() {
    engine::Text* rows[4] = {First, Second, Third, Fourth};
    // Without rows (a race nobody watches) there is nothing to rank for.
    if (!First && !Second && !Third && !Fourth) return;
    leaderBoard::getPlaces(places);
    // Rows beyond the last registered car keep their previous text.
    for (std::size_t i = 0; i < 4 && i < places.size(); ++i)
        if (rows[i]) rows[i]->text.assign(places[i]);
}

} // namespace game
