// Ownership by the showroom's rule, and the purchase as one profile transaction.
#include "game/garage/car_ownership.hpp"

#include "engine/store/profile.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

static_assert(keys::cars.size() == showroomCarCount);

namespace {

bool inShowroom(int car) {
    return car >= 0 && car < showroomCarCount;
}

// What the key holds once the car is the player's.
int ownedValue(int car) {
    return car < 2 ? 0 : 1;
}

} // namespace

bool isCarOwned(const engine::Profile& profile, int car) {
    return inShowroom(car) && profile.getInt(keys::cars[static_cast<std::size_t>(car)]) == ownedValue(car);
}

Purchase buyCar(engine::Profile& profile, int car, std::int32_t price) {
    if (!inShowroom(car)) return Purchase::NoSuchCar;
    if (isCarOwned(profile, car)) return Purchase::AlreadyOwned;
    const std::int32_t coins = profile.getInt(keys::coins);
    if (coins < price) return Purchase::NotEnoughCoins;
    engine::Profile::Transaction purchase(profile);
    profile.setInt(keys::cars[static_cast<std::size_t>(car)], ownedValue(car));
    profile.setInt(keys::coins, coins - price);
    purchase.commit();
    return Purchase::Bought;
}

} // namespace game
