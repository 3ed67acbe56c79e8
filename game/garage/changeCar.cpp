// changeCar: the viewpoint, the arrows, the purchase controls of the car on show, browsing, selecting and
// buying.
#include "game/garage/changeCar.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/garage/car_ownership.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/rewarded_video.hpp"

namespace game {

namespace {

using ObjectField = engine::Object* changeCar::*;
using PriceField = std::int32_t changeCar::*;

// Showroom order; the locks and prices are declared in another.
constexpr std::array<ObjectField, showroomCarCount> kLocks = {
    &changeCar::lockbucaneer, &changeCar::lockrapidgt,  &changeCar::lockzonda,     &changeCar::lockpeyote,
    &changeCar::lockpecador,  &changeCar::lockstinger,  &changeCar::lockfasilade,  &changeCar::lockpenumbra,
    &changeCar::lockvoltic,   &changeCar::lockgauntlet, &changeCar::lockcavalcade, &changeCar::lockstingerxxl,
    &changeCar::lockfuto,     &changeCar::lockcomet,    &changeCar::lockvigero,    &changeCar::lockmassac,
    &changeCar::lockphoenix,  &changeCar::locksurano,   &changeCar::lockcomets};
// This table, kLocks and kTags share the index order of keys::cars; two entries swapped here would
// charge one car's price for another. A new car needs an entry in each table, since a short list
// still compiles and leaves a null member pointer at the end.
constexpr std::array<PriceField, showroomCarCount> kPrices = {
    &changeCar::bucanner, &changeCar::rapidgt,  &changeCar::zonda,     &changeCar::peyote,
    &changeCar::pecador,  &changeCar::stinger,  &changeCar::fasilade,  &changeCar::penumbra,
    &changeCar::voltic,   &changeCar::gauntlet, &changeCar::cavalcade, &changeCar::stingerxxl,
    &changeCar::futo,     &changeCar::comet,    &changeCar::vigero,    &changeCar::massacrio,
    &changeCar::phoenix,  &changeCar::surano,   &changeCar::comets};
constexpr std::array<ObjectField, showroomCarCount> kTags = {
    &changeCar::bucannerPrice, &changeCar::rapidgtPrice,   &changeCar::zondaPrice,
    &changeCar::peyotePrice,   &changeCar::pecadorPrice,   &changeCar::stingerPrice,
    &changeCar::fasiladePrice, &changeCar::penumbraPrice,  &changeCar::volticPrice,
    &changeCar::gauntletPrice, &changeCar::cavalcadePrice, &changeCar::stingerXXLPrice,
    &changeCar::futoPrice,     &changeCar::cometPrice,     &changeCar::vigeroPrice,
    &changeCar::massacPrice,   &changeCar::phoenixPrice,   &changeCar::suranoPrice,
    &changeCar::cometsPrice};

// How far the viewpoint stands above the car on show, in world units.
constexpr float kViewRise = 4.0f;

void show(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

std::size_t at(int car) {
    return static_cast<std::size_t>(car);
}

} // namespace

// Neither this nor the two lookups below check the index: callers must pass 0 to showroomCarCount
// - 1.
engine::Object*& changeCar::lockOf(int car) {
    return this->*kLocks[at(car)];
}

std::int32_t& changeCar::priceOf(int car) {
    return this->*kPrices[at(car)];
}

engine::Object*& changeCar::priceTagOf(int car) {
    return this->*kTags[at(car)];
}

// Reopens the showroom on the car last selected. Without a profile or a stored choice, currentCar
// keeps the value it already has.
void changeCar::start() {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile || !profile->hasKey(keys::playerCar)) return;
    const std::int32_t stored = profile->getInt(keys::playerCar);
    // A stored index outside the row would leave the viewpoint nowhere and the arrows past the ends.
    if (stored < 0 || stored > lastIndex()) {
        log().warning("changeCar: \"playerCar\" holds " + std::to_string(stored) +
                      ", which is no car here; the showroom opens on car " + std::to_string(currentCar));
        return;
    }
    currentCar = stored;
}

// Places the viewpoint and sets the arrows on every frame, then refreshes the purchase controls
// from the profile, so a purchase or a step shows without further calls.
void changeCar::update() {
    const bool onShow = currentCar >= 0 && currentCar <= lastIndex();
    if (onShow && cars[at(currentCar)]) {
        const glm::vec3 car = cars[at(currentCar)]->transform.position();
        // With reqDistance at 6, a car at (10, 0, 30) puts the viewpoint at (10, 4, 24).
        transform().setPosition(car - glm::vec3(0.0f, 0.0f, 1.0f) * static_cast<float>(reqDistance) +
                                glm::vec3(0.0f, kViewRise, 0.0f));
    }
    if (prevButton) prevButton->interactable = currentCar != 0;
    if (nextButton) nextButton->interactable = currentCar != lastIndex();

    const engine::Profile* profile = runtime().service<engine::Profile>();
    // Until this key holds 1 the purchase controls are left alone, which is why selectCar() has to
    // check ownership itself.
    if (!profile || profile->getInt(keys::conti) != 1) return;
    // The row of cars and the tables have separate lengths, so the index must fit both before a
    // lock or price tag is looked up.
    if (onShow && currentCar < showroomCarCount) showPurchaseControls(currentCar);
}

// The profile is dereferenced without a test; update() calls this only after finding one and
// checking the index.
void changeCar::showPurchaseControls(int car) {
    const engine::Profile& profile = *runtime().service<engine::Profile>();
    // A starter car under any value but 0 is left as the screen shows it.
    if (car < 2 && profile.getInt(keys::cars[at(car)]) != 0) return;
    if (isCarOwned(profile, car)) {
        show(buybutton, false);
        show(lockOf(car), false);
        show(selectButton, true);
        show(priceTagOf(car), false);
    } else {
        // The lock is not touched on this branch; it is hidden only once the car is owned.
        show(buybutton, true);
        show(selectButton, false);
        show(priceTagOf(car), true);
    }
}

void changeCar::setLabel(const char* text, const glm::vec4& colour) {
    engine::Text* label = selectButton ? selectButton->getComponentInChildren<engine::Text>(true) : nullptr;
    if (!label) return;
    label->text = text;
    label->color = colour;
}

// Clears what belonged to the car just left. The confirm menu must close too, because buyCars()
// buys whichever car is current when it is pressed.
void changeCar::browsed() {
    show(readyButton, false);
    show(alreadypurchased, false);
    show(notenoughcash, false);
    show(ConfirmMenu, false);
    setLabel("Select", selectColour);
}

void changeCar::ChangeCarFor() {
    if (currentCar != lastIndex()) ++currentCar;
    // Also runs when the last car is already on show, so pressing the arrow there still closes the
    // panels and resets the label.
    browsed();
}

void changeCar::ChangeCarPrev() {
    if (currentCar != 0) {
        --currentCar;
        // An index beyond the row returns to the first car: with 19 cars, 25 steps down to 24,
        // which is above 18, and becomes 0.
        if (currentCar > lastIndex()) currentCar = 0;
    }
    browsed();
}

void changeCar::selectCar() {
    engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile) return;
    // The select button shows on every car while the first run holds the controls: a car not owned is
    // offered for sale rather than raced for nothing.
    if (!isCarOwned(*profile, currentCar)) {
        OpenConfirmPanel();
        return;
    }
    // start() reads this index back the next time the showroom opens.
    profile->setInt(keys::playerCar, currentCar);
    setLabel("Selected", selectedColour);
    show(readyButton, true);
}

// Shows exactly one of the two panels. Without a profile the car counts as not owned and the
// confirm menu opens, but buyCars() then merely closes it.
void changeCar::OpenConfirmPanel() {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    // Both starter cars count as owned at 0: the second is not sold a second time either.
    const bool owned = profile && isCarOwned(*profile, currentCar);
    show(alreadypurchased, owned);
    show(ConfirmMenu, !owned);
}

void changeCar::buyCars() {
    engine::Profile* profile = runtime().service<engine::Profile>();
    // The range must be checked before priceOf() reads its table; the NoSuchCar test inside
    // buyCar() would come too late for that.
    if (!profile || currentCar < 0 || currentCar >= showroomCarCount) {
        show(ConfirmMenu, false);
        return;
    }
    const std::int32_t price = priceOf(currentCar);
    // buyCar() does the paying and the writing of ownership, and the cases only report the result.
    // A balance equal to the price is enough and leaves 0.
    switch (buyCar(*profile, currentCar, price)) {
    // No control is switched here: while the purchase controls are active, the next update() finds
    // the car owned and swaps the buy button for the select button.
    case Purchase::Bought:
        log().info("changeCar: bought " + std::string(keys::cars[at(currentCar)]) + " for " +
                   std::to_string(price) + " coins");
        break;
    case Purchase::NotEnoughCoins:
        show(notenoughcash, true);
        break;
    case Purchase::AlreadyOwned:
        show(alreadypurchased, true);
        break;
    case Purchase::NoSuchCar:
        break;
    }
    // The menu closes on every outcome, leaving the not-enough-cash or already-purchased panel on
    // view if one was opened.
    show(ConfirmMenu, false);
}

void changeCar::CloseConfirmPanel() {
    show(ConfirmMenu, false);
}

void changeCar::CloseAlreadypurchased() {
    show(alreadypurchased, false);
}

void changeCar::CloseNotEnoughCash() {
    show(notenoughcash, false);
}

void changeCar::OpenwatchAd() {
    show(watchad, true);
}

void changeCar::ClosewatchAd() {
    show(watchad, false);
}

void changeCar::ShowRewardedVedioAds() {
    // When the scene has a video service, the request is handed over and this method changes no
    // panel itself.
    if (RewardedVideoFront* ads = scene().findObjectOfType<RewardedVideoFront>()) {
        ads->ShowRewardedVideo();
        return;
    }
    // No video service in this scene: as when the device has no network.
    show(NotReadyPanel, true);
    show(watchad, false);
}

// Pays out nothing itself; it makes the same video request as ShowRewardedVedioAds().
void changeCar::Rewarded() {
    ShowRewardedVedioAds();
}

void changeCar::CloseNotReadyPanel() {
    show(NotReadyPanel, false);
}

} // namespace game
