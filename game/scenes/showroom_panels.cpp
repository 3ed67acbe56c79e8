// The car screens' panels: their texts, their buttons and the fields of changeCar they fill.
#include "game/scenes/showroom_panels.hpp"

#include <string>

#include "engine/core/scene.hpp"
#include "game/ads/BackupAds.hpp"
#include "game/garage/changeCar.hpp"
#include "game/scenes/menu_screen.hpp"

namespace game {

namespace {

using engine::AnchorPreset;

// The confirmation names the car and its price while it is open.
class PurchaseOffer : public engine::Component {
public:
    // All three pointers must be set before the first update, which dereferences them without a
    // check.
    const changeCar* showroom = nullptr;
    std::shared_ptr<const std::vector<CarModel>> cars;
    engine::Text* text = nullptr;

    // Polls the car on show instead of being told of a change. If currentCar goes from 0 to 2, one
    // update rewrites the text and the following ones return at the first test.
    void update() override {
        const int car = showroom->currentCar;
        // An index outside the catalog leaves the last text standing and is not remembered, so the
        // next valid car is still compared with the one last described.
        if (car == described || car < 0 || car >= static_cast<int>(cars->size())) return;
        described = car;
        const CarModel& model = (*cars)[static_cast<std::size_t>(car)];
        text->text = "Buy the " + model.name + " for " + std::to_string(model.price) + " coins?";
    }

private:
    // No valid index equals -1, so the first car on show is always described, car 0 included.
    int described = -1;
};

// Returns the panel that buttons are added to, not the overlay's root; menu::rootOf leads from one
// to the other. messageText hands back the message for a caller that changes it later.
engine::Object& card(engine::Scene& scene, const std::string& name, const std::string& title,
                     const std::string& message, int sortOrder, engine::Text** messageText = nullptr) {
    engine::Panel& p = menu::overlay(scene, name, {680, 330}, sortOrder);
    menu::heading(p.object(), title, {0, -36}, 38, menu::gold);
    engine::Text& t = menu::line(p.object(), message, {0, 20}, {600, 90}, 26, "Message");
    t.wrap = true;
    if (messageText) *messageText = &t;
    return p.object();
}

// x is the offset from the bottom middle: two buttons 270 wide at -150 and 150 leave a gap of 30.
engine::Button& action(engine::Object& card, float x, const char* label, const char* operation,
                       std::function<void()> onClick) {
    return menu::button(card, AnchorPreset::Bottom, {x, 36}, {270, 70}, label, operation, std::move(onClick));
}

} // namespace

// The button callbacks keep plain pointers to showroom and backup, so both must outlive the
// panels.
std::vector<engine::Button*> addShowroomPanels(engine::Scene& scene, changeCar& showroom,
                                               std::shared_ptr<const std::vector<CarModel>> cars,
                                               BackupAds* backup) {
    changeCar* s = &showroom;

    engine::Text* offerText = nullptr;
    // The message starts empty because PurchaseOffer writes it.
    engine::Object& confirm = card(scene, "ConfirmMenu", "BUY THIS CAR?", "", 20, &offerText);
    auto& offer = confirm.addComponent<PurchaseOffer>();
    offer.showroom = s;
    // The component shares ownership of the catalog; the parameter is empty from here on.
    offer.cars = std::move(cars);
    offer.text = offerText;
    action(confirm, -150, "BUY", "buyCars", [s] { s->buyCars(); });
    engine::Button& cancel =
        action(confirm, 150, "CANCEL", "CloseConfirmPanel", [s] { s->CloseConfirmPanel(); });
    // The field takes the overlay's root, so switching it covers the whole overlay and not just
    // the card.
    showroom.ConfirmMenu = &menu::rootOf(confirm);

    engine::Object& owned = card(scene, "alreadypurchased", "ALREADY YOURS",
                                 "This car is in your garage already: select it and race.", 21);
    engine::Button& ownedOk =
        action(owned, 0, "OK", "CloseAlreadypurchased", [s] { s->CloseAlreadypurchased(); });
    showroom.alreadypurchased = &menu::rootOf(owned);

    engine::Object& poor = card(scene, "notenoughcash", "NOT ENOUGH COINS",
                                "Win races and levels for more coins, or watch a video for 5000.", 21);
    action(poor, -150, "WATCH A VIDEO", "Rewarded", [s] { s->Rewarded(); });
    engine::Button& poorOk = action(poor, 150, "OK", "CloseNotEnoughCash", [s] { s->CloseNotEnoughCash(); });
    showroom.notenoughcash = &menu::rootOf(poor);

    engine::Object& offerVideo =
        card(scene, "watchad", "FREE COINS", "Watch a short video to the end and get 5000 coins.", 22);
    action(offerVideo, -150, "WATCH", "ShowRewardedVedioAds", [s] { s->ShowRewardedVedioAds(); });
    engine::Button& notNow = action(offerVideo, 150, "NOT NOW", "ClosewatchAd", [s] { s->ClosewatchAd(); });
    showroom.watchad = &menu::rootOf(offerVideo);

    engine::Object& notReady = card(scene, "NotReadyPanel", "NO VIDEO RIGHT NOW",
                                    "No video can be shown at the moment. Try again later.", 23);
    showroom.NotReadyPanel = &menu::rootOf(notReady);
    if (backup) {
        // Asks both services again; the panel comes back when neither has a video.
        engine::Object* panel = showroom.NotReadyPanel;
        // Hidden before asking: if the request brings the panel back at once, hiding it afterwards
        // would undo that.
        action(notReady, -150, "TRY AGAIN", "ShowRewardedAd", [panel, backup] {
            panel->setActive(false);
            backup->ShowRewardedAd();
        });
    }
    // Without a backup, OK is the only button and sits in the middle.
    engine::Button& notReadyOk = action(notReady, backup ? 150.0f : 0.0f, "OK", "CloseNotReadyPanel",
                                        [s] { s->CloseNotReadyPanel(); });

    // Follows the sort orders downwards, 23, 22, 21, 21, 20; a new panel's close button belongs at
    // the place its order gives it.
    return {&notReadyOk, &notNow, &poorOk, &ownedOk, &cancel};
}

} // namespace game
