// The house ads' three promos, in the order the cards show them.
#include "game/ads/house_promos.hpp"

namespace game::ads {

std::vector<engine::HousePromo> housePromos() {
    return {
        {"THE PHOENIX AWAITS",
         "One of the fastest cars in the showroom. Win races, save your coins, drive it.",
         {0.78f, 0.30f, 0.12f, 1.0f}},
        {"TEN LEVELS, ONE CLOCK",
         "The career: drive every checkpoint to the finish before the time runs out, and open the next "
         "level.",
         {0.14f, 0.52f, 0.32f, 1.0f}},
        {"RACE YOUR FRIENDS",
         "Play with friends: make a room, share its six-digit id, and race together.",
         {0.16f, 0.36f, 0.72f, 1.0f}},
    };
}

} // namespace game::ads
