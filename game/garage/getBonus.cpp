// getBonus: the returning player's state on creation, the next button's rule, and the three steps.
#include "game/garage/getBonus.hpp"

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/input_field.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

namespace {

void show(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace

void getBonus::start() {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile) return;
    const int isgiven = profile->getInt(keys::isgiven);
    if (isgiven != 0) {
        for (engine::Object* o : {FirstText, SecondText, ThirdText, EnterNameField}) show(o, false);
        show(AllCarsData, true);
        show(GetCashButton, false);
        show(NextButton, false);
        show(BuyCarButton, true);
    } else {
        show(BuyCarButton, false);
    }
    if (isgiven == 1) {
        for (engine::Object* o : {AllCarsData, forward, backward, BuyCarButton, selectCar}) show(o, true);
    }
    if (profile->getInt(keys::conti) == 1) {
        show(CashAddedPanel, false);
        for (engine::Object* o : {BuyCarButton, forward, backward, selectCar}) show(o, true);
    } else if (isgiven == 1) {
        // Paid, but the game ended before continue: the continue step again, or the first run could
        // never finish and the showroom would never take its purchase controls back.
        for (engine::Object* o : {EightText, NineText, tenthText, continueButton}) show(o, true);
    }
}

void getBonus::update() {
    if (!playerName || !NextButton) return;
    if (playerName->text().empty()) {
        NextButton->setActive(false);
        return;
    }
    const engine::Profile* profile = runtime().service<engine::Profile>();
    if (profile && profile->getInt(keys::NextClicked) == 0) NextButton->setActive(true);
}

void getBonus::NextButtonfn() {
    for (engine::Object* o : {FirstText, SecondText, ThirdText, EnterNameField}) show(o, false);
    if (engine::Profile* profile = runtime().service<engine::Profile>())
        profile->setInt(keys::NextClicked, 1);
    for (engine::Object* o : {FourthText, FifthText, SixthText, SevenText, GetCashButton}) show(o, true);
    show(NextButton, false);
}

void getBonus::addcash() {
    given = true;
    if (engine::Profile* profile = runtime().service<engine::Profile>()) {
        // Both or neither: a bonus recorded as paid must have paid, and a paid one must not pay again.
        engine::Profile::Transaction bonus(*profile);
        profile->setInt(keys::coins, a);
        profile->setInt(keys::isgiven, 1);
        bonus.commit();
    }
    for (engine::Object* o :
         {FirstText, SecondText, ThirdText, FourthText, FifthText, SixthText, SevenText, EnterNameField})
        show(o, false);
    for (engine::Object* o : {EightText, NineText, tenthText, continueButton}) show(o, true);
    show(GetCashButton, false);
    show(AllCarsData, false);
}

void getBonus::ContinueButton() {
    conti = true;
    if (engine::Profile* profile = runtime().service<engine::Profile>()) {
        engine::Profile::Transaction finished(*profile);
        profile->setInt(keys::conti, 1);
        profile->setInt(keys::isgiven, 2);
        finished.commit();
    }
    show(CashAddedPanel, false);
    for (engine::Object* o : {AllCarsData, BuyCarButton, selectCar, forward, backward}) show(o, true);
    show(continueButton, false);
}

} // namespace game
