// checkScriptForMulti: the stored car, once; its buttons and lock from its ownership, every frame.
#include "game/garage/checkScriptForMulti.hpp"

#include <array>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "game/garage/car_ownership.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

namespace {

using LockField = engine::Object* checkScriptForMulti::*;

// Showroom order.
constexpr std::array<LockField, showroomCarCount> kLocks = {
    &checkScriptForMulti::lockbucaneer,  &checkScriptForMulti::lockrapid,
    &checkScriptForMulti::lockzondal,    &checkScriptForMulti::lockpeyote,
    &checkScriptForMulti::lockpecador,   &checkScriptForMulti::lockstinger,
    &checkScriptForMulti::lockFasilade,  &checkScriptForMulti::lockpenumbra,
    &checkScriptForMulti::lockvoltic,    &checkScriptForMulti::lockgauntlet,
    &checkScriptForMulti::lockcavalcade, &checkScriptForMulti::lockstingerxxl,
    &checkScriptForMulti::lockfuto,      &checkScriptForMulti::lockcomet,
    &checkScriptForMulti::lockvigero,    &checkScriptForMulti::lockmassac,
    &checkScriptForMulti::lockphonenix,  &checkScriptForMulti::locksurano,
    &checkScriptForMulti::lockcomets};

// Null is accepted because a scene may leave a button or lock unset.
void show(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace

// Goes through kLocks because the fields are declared in another order: car 1 gives lockrapid, the
// thirteenth lock declared. It returns a reference, so a lock can also be assigned by index. The
// index is not checked here; the caller must keep it within the showroom.
engine::Object*& checkScriptForMulti::lockOf(int car) {
    return this->*kLocks[static_cast<std::size_t>(car)];
}

void checkScriptForMulti::start() {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    // With no stored choice currentCar keeps its default of 0, and no warning is logged.
    if (!profile || !profile->hasKey(keys::playerCar)) return;
    // The range is checked before currentCar is set, so a bad value such as -1 never reaches it.
    const std::int32_t stored = profile->getInt(keys::playerCar);
    // The race takes the first car for an index outside the showroom; this check shows that car too.
    if (stored < 0 || stored >= showroomCarCount) {
        log().warning("checkScriptForMulti: \"playerCar\" holds " + std::to_string(stored) +
                      ", which is no car; showing car " + std::to_string(currentCar));
        return;
    }
    currentCar = stored;
}

// Ownership decides all three objects: an owned car shows selectCar and hides buyButton and its
// lock; an unowned one does the reverse. Only the current car's lock is touched.
void checkScriptForMulti::update() {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile) return;
    const bool owned = isCarOwned(*profile, currentCar);
    show(buyButton, !owned);
    show(selectCar, owned);
    // Guards lockOf, since currentCar is public and may be changed from outside.
    if (currentCar >= 0 && currentCar < showroomCarCount) show(lockOf(currentCar), !owned);
}

} // namespace game
