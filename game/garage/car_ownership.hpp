// Who owns which showroom car, and the purchase that pays for one: the rules every car screen shares.
#pragma once

#include <cstdint>

namespace engine {
class Profile;
}

namespace game {

inline constexpr int showroomCarCount = 19;

// The two starter cars (0 and 1) are owned while their key holds 0, so a new profile has them; every other
// car once a purchase wrote 1 under its key. An index outside the showroom is owned by nobody.
bool isCarOwned(const engine::Profile& profile, int car);

enum class Purchase {
    Bought,         // the car is owned and the price is paid
    NotEnoughCoins, // the balance is below the price: nothing changed
    AlreadyOwned,   // nothing changed
    NoSuchCar,      // an index outside the showroom: nothing changed
};

// The car's key takes its owned value (1; 0 for a starter car) and the balance its price less, together or
// not at all, even if the game is killed between the two writes. The balance never goes below zero through
// a purchase.
Purchase buyCar(engine::Profile& profile, int car, std::int32_t price);

} // namespace game
